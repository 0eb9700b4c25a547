<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Help</name>
    <message>
        <source>VORLEK Classic 2.0: pieces of four blocks fall into a well; fill rows to remove them.
Left and Right move a piece, Up turns it, Down drops it, Q makes it a single block;
F2 starts a new game, F3 or P pauses it, F11 shows it full screen, Ctrl+Q ends it.

  --scores FILE   keep the high scores in FILE
  --record FILE   record the game into FILE, to be replayed later
  --replay FILE   show the game recorded in FILE: Space pauses it, + and - change
                  its speed, F2 ends the show
  --help          show this help and end
  --version       show the version and end</source>
        <translation>VORLEK Classic 2.0: Teile aus vier Blöcken fallen in einen Schacht; volle Reihen verschwinden.
Links und Rechts ziehen ein Teil, Hoch dreht es, Runter lässt es fallen, Q macht es zu einem Block;
F2 beginnt ein neues Spiel, F3 oder P hält es an, F11 zeigt es im Vollbild, Strg+Q beendet es.

  --scores FILE   die Bestenliste in FILE führen
  --record FILE   das Spiel in FILE aufzeichnen, um es später wieder abzuspielen
  --replay FILE   das in FILE aufgezeichnete Spiel zeigen: die Leertaste hält es an, + und -
                  ändern das Tempo, F2 beendet die Vorführung
  --help          diese Hilfe zeigen und enden
  --version       die Version zeigen und enden</translation>
    </message>
    <message>
        <source>High scores:</source>
        <translation>Bestenliste:</translation>
    </message>
    <message>
        <source>Sound cues:</source>
        <translation>Klänge:</translation>
    </message>
    <message>
        <source>starting from</source>
        <translation>ausgehend von</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menü</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Sound</source>
        <translation>&amp;Ton</translation>
    </message>
    <message>
        <source>&amp;No Sound</source>
        <translation>&amp;Kein Ton</translation>
    </message>
    <message>
        <source>&amp;Levels</source>
        <translation>&amp;Stufen</translation>
    </message>
    <message>
        <source>Game With &amp;All Levels</source>
        <translation>Spiel mit &amp;allen Stufen</translation>
    </message>
    <message>
        <source>Game With Only &amp;First Level</source>
        <translation>Spiel nur mit &amp;erster Stufe</translation>
    </message>
    <message>
        <source>Figur &amp;Color</source>
        <translation>&amp;Figurfarbe</translation>
    </message>
    <message>
        <source>&amp;One color</source>
        <translation>&amp;Eine Farbe</translation>
    </message>
    <message>
        <source>&amp;Different colors</source>
        <translation>&amp;Verschiedene Farben</translation>
    </message>
    <message>
        <source>&amp;Hight Score</source>
        <translation>&amp;Bestenliste</translation>
    </message>
    <message>
        <source>&amp;Top 10</source>
        <translation>&amp;Top 10</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;About Myself...</source>
        <translation>Über &amp;mich...</translation>
    </message>
</context>
<context>
    <name>Question</name>
    <message>
        <source>Are you shure, you want to start a new game?</source>
        <translation>Wirklich ein neues Spiel beginnen?</translation>
    </message>
</context>
<context>
    <name>Readout</name>
    <message>
        <source>No level</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>You loose</source>
        <translation>Verloren</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::AboutWindow</name>
    <message>
        <source>VORLEK Classic 2.0, 2026
by the Vorlek team.
Thank you for playing,
and have a nice time!</source>
        <extracomment>Four lines of at most 31 characters; the last with no letter that reaches below the line (g, j, p, q, y).</extracomment>
        <translation>VORLEK Classic 2.0, 2026
vom Vorlek-Team.
Danke fürs Spielen
und viel Freude!</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Left Right move  Up turn
Down drop   Q one block
F2 new game  F3 P pause
Ctrl+Q exit F11 full screen
Pad: D-pad, stick as arrows
A turn  B X one block
Start pause  Back new game</source>
        <extracomment>The game&apos;s keys and a pad&apos;s controls: seven lines of at most 31 characters.</extracomment>
        <translation>Links Rechts zieht  Hoch dreht
Runter fällt  Q ein Block
F2 neues Spiel  F3 P Pause
Strg+Q Ende  F11 Vollbild
Pad: Kreuz und Stick als Pfeile
A dreht  B X ein Block
Start Pause  Back neues Spiel</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::AccessibleTexts</name>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::GameDescription</name>
    <message>
        <source>square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <source>bar</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>T piece</source>
        <translation>T-Stück</translation>
    </message>
    <message>
        <source>Z piece</source>
        <translation>Z-Stück</translation>
    </message>
    <message>
        <source>S piece</source>
        <translation>S-Stück</translation>
    </message>
    <message>
        <source>J piece</source>
        <translation>J-Stück</translation>
    </message>
    <message>
        <source>L piece</source>
        <translation>L-Stück</translation>
    </message>
    <message>
        <source>single block</source>
        <translation>einzelner Block</translation>
    </message>
    <message>
        <source>The game is over. F2 starts a new one.</source>
        <translation>Das Spiel ist vorbei. F2 beginnt ein neues.</translation>
    </message>
    <message>
        <source>No game yet. F2 starts one.</source>
        <translation>Noch kein Spiel. F2 beginnt eines.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Pause.</translation>
    </message>
    <message>
        <source>Falling: %1, entering the well.</source>
        <translation>Es fällt: %1, noch über dem Schacht.</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>Spalten %1 bis %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>Reihe %1</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>Reihen %1 bis %2</translation>
    </message>
    <message>
        <source>Falling: %1, %2, %3.</source>
        <translation>Es fällt: %1, %2, %3.</translation>
    </message>
    <message>
        <source>The well is empty.</source>
        <translation>Der Schacht ist leer.</translation>
    </message>
    <message>
        <source>Blocks in each row from the bottom: %1.</source>
        <translation>Blöcke je Reihe von unten: %1.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Als Nächstes: %1.</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::HighScoreWindow</name>
    <message>
        <source>Hight Score</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Not for the score file: %1</source>
        <translation>Nicht für die Bestenliste: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Place %1, score %2</source>
        <translation>Platz %1, %2 Punkte</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::HighScores</name>
    <message>
        <source>The high score could not be saved.</source>
        <translation>Die Bestenliste konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::MainView</name>
    <message>
        <source>Next:</source>
        <translation>Nächste:</translation>
    </message>
    <message>
        <source>Score:</source>
        <translation>Punkte:</translation>
    </message>
    <message>
        <source>Lines:</source>
        <translation>Reihen:</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Stufe:</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::MainWindow</name>
    <message>
        <source>%1 cannot be replayed.</source>
        <translation>%1 kann nicht wiedergegeben werden.</translation>
    </message>
    <message>
        <source>%1 Score: %2</source>
        <translation>%1. Punkte: %2</translation>
    </message>
    <message>
        <source>New game, level %1</source>
        <translation>Neues Spiel, Stufe %1</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Stufe %1</translation>
    </message>
    <message>
        <source>The game is no longer being recorded: the recording ends at the last event it could hold.</source>
        <translation>Das Spiel wird nicht mehr aufgezeichnet: Die Aufzeichnung endet beim letzten Ereignis, das sie noch aufnehmen konnte.</translation>
    </message>
    <message>
        <source>The recorded game has been shown up to its last whole line: %1.</source>
        <translation>Das aufgezeichnete Spiel wurde bis zu seiner letzten vollständigen Zeile gezeigt: %1.</translation>
    </message>
    <message>
        <source>Pause &amp;When Away</source>
        <translation>Pause bei &amp;Abwesenheit</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::Replay</name>
    <message>
        <source>Replay ended</source>
        <translation>Wiedergabe beendet</translation>
    </message>
    <message>
        <source>Replay paused</source>
        <translation>Wiedergabe pausiert</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Replay %1x</source>
        <translation>Wiedergabe %1x</translation>
    </message>
</context>
</TS>
