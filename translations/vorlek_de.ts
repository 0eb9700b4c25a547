<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Help</name>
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
    <message>
        <source>usage: vorlek [--scores FILE] [--record FILE] [--replay FILE] [--help] [--version]</source>
        <extracomment>The command line&apos;s usage; options and program name stay as they are, the words are translated. At most 80 characters a line.</extracomment>
        <translation>Aufruf: vorlek [--scores DATEI] [--record DATEI] [--replay DATEI] [--help]
              [--version]</translation>
    </message>
    <message>
        <source>VORLEK Classic 2.0: pieces of four blocks fall into a well; fill rows to remove them.</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>VORLEK Classic 2.0: Teile aus vier Blöcken fallen in einen Schacht;
volle Reihen verschwinden.</translation>
    </message>
    <message>
        <source>Left and Right move a piece, Up turns it, Down drops it, Q makes it a single block;</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>Links und Rechts verschieben ein Teil, Hoch dreht es, Runter lässt es fallen,
Q macht es zu einem Block;</translation>
    </message>
    <message>
        <source>F2 starts a new game, F3 or P pauses it, F11 shows it full screen, Ctrl+Q ends it.</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>F2 beginnt ein neues Spiel, F3 oder P hält es an, F11 zeigt es im Vollbild,
Strg+Q beendet es.</translation>
    </message>
    <message>
        <source>  --scores FILE   keep the high scores in FILE</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --scores DATEI  die Bestenliste in DATEI führen</translation>
    </message>
    <message>
        <source>  --record FILE   record the game into FILE, to be replayed later</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --record DATEI  das Spiel in DATEI aufzeichnen, um es später wieder
                  abzuspielen</translation>
    </message>
    <message>
        <source>  --replay FILE   show the game recorded in FILE: Space pauses it, + and - change</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --replay DATEI  das in DATEI aufgezeichnete Spiel zeigen: die Leertaste
                  hält es an,</translation>
    </message>
    <message>
        <source>                  its speed, F2 ends the show</source>
        <extracomment>The line that goes on with --replay&apos;s, at the same column.</extracomment>
        <translation>                  + und - ändern das Tempo, F2 beendet die Vorführung</translation>
    </message>
    <message>
        <source>  --help          show this help and end</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --help          diese Hilfe zeigen und beenden</translation>
    </message>
    <message>
        <source>  --version       show the version and end</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --version       die Version zeigen und beenden</translation>
    </message>
    <message>
        <source>Options &gt; Keys... chooses other keys; the settings file keeps them under [keys].</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines. [keys] stays as it is.</extracomment>
        <translation>Optionen &gt; Tasten... wählt andere Tasten; die Einstellungsdatei behält sie
unter [keys].</translation>
    </message>
    <message>
        <source>Settings:</source>
        <translation>Einstellungen:</translation>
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
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>VORLEK Classic 2.0, 2026</source>
        <extracomment>The title and the year: a line of at most 31 characters.</extracomment>
        <translation>VORLEK Classic 2.0, 2026</translation>
    </message>
    <message>
        <source>by the Vorlek team.</source>
        <extracomment>A line of at most 31 characters.</extracomment>
        <translation>vom Vorlek-Team.</translation>
    </message>
    <message>
        <source>Thank you for playing,</source>
        <extracomment>A line of at most 31 characters.</extracomment>
        <translation>Danke fürs Spielen</translation>
    </message>
    <message>
        <source>and have a nice time!</source>
        <extracomment>The last line: at most 31 characters, with no letter that reaches below the line (g, j, p, q, y).</extracomment>
        <translation>und viel Freude!</translation>
    </message>
    <message>
        <source>Ctrl+Q exit F11 full screen</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters: each key, then what it does.</extracomment>
        <translation>Strg+Q Ende  F11 Vollbild</translation>
    </message>
    <message>
        <source>Pad: D-pad, stick as arrows</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters.</extracomment>
        <translation>Pad: Kreuz und Stick als Pfeile</translation>
    </message>
    <message>
        <source>A turn  B X one block</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters: each button, then what it does.</extracomment>
        <translation>A dreht  B X ein Block</translation>
    </message>
    <message>
        <source>Start pause  Back new game</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters: each button, then what it does.</extracomment>
        <translation>Start Pause  Back neues Spiel</translation>
    </message>
    <message>
        <source>%1 %2 move  %3 turn</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the keys Left, Right and Up: %1 and %2 the keys that move a piece left and right, %3 the one that turns it.</extracomment>
        <translation>%1 %2 bewegt  %3 dreht</translation>
    </message>
    <message>
        <source>%1 drop   %2 one block</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the keys Down and Q: %1 the key that drops a piece fast, %2 the one that makes it a single block.</extracomment>
        <translation>%1 fällt  %2 ein Block</translation>
    </message>
    <message>
        <source>F2 new game  F3 %1 pause</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the key P: %1 the player&apos;s key that pauses, besides F3.</extracomment>
        <translation>F2 neues Spiel  F3 %1 Pause</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::AccessibleTexts</name>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>A cell of the Top 10 as a screen reader reads it: its column&apos;s header, then its text (&quot;Name Anna&quot;).</extracomment>
        <translation>%1 %2</translation>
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
    <message>
        <source>Score: %1.</source>
        <translation>Punkte: %1.</translation>
    </message>
    <message>
        <source>The stack is 1 row high.</source>
        <translation>Der Stapel ist 1 Reihe hoch.</translation>
    </message>
    <message>
        <source>The stack is %1 rows high.</source>
        <translation>Der Stapel ist %1 Reihen hoch.</translation>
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
    <message numerus="yes">
        <source>Place %n, score %1</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>Platz %n, %1 Punkte</numerusform>
            <numerusform>Platz %n, %1 Punkte</numerusform>
        </translation>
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
    <name>vorlek::ui::KeysWindow</name>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Choose an action, then press its new key.</source>
        <translation>Wählen Sie eine Aktion, dann drücken Sie ihre neue Taste.</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>The game&apos;s own keys are back.</source>
        <translation>Die Tasten des Spiels sind zurück.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>An action of the keyboard and its key, as a button of the Keys window: Move left: Left.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Press the new key for %1.</source>
        <translation>Drücken Sie die neue Taste für „%1“.</translation>
    </message>
    <message>
        <source>%1 is already the key of %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key, %2 the action that has it.</extracomment>
        <translation>%1 ist schon die Taste für „%2“.</translation>
    </message>
    <message>
        <source>%1 is the menus&apos; key for %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key, %2 the menu item whose shortcut it is.</extracomment>
        <translation>%1 ist die Taste der Menüs für „%2“.</translation>
    </message>
    <message>
        <source>%1 is the menus&apos; key: it closes menus and windows and leaves full screen.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Escape).</extracomment>
        <translation>%1 ist die Taste der Menüs: Sie schließt Menüs und Fenster und verlässt das Vollbild.</translation>
    </message>
    <message>
        <source>%1 opens the menu %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Alt and a letter), %2 the menu it opens.</extracomment>
        <translation>%1 öffnet das Menü „%2“.</translation>
    </message>
    <message>
        <source>%1 is held with the menus&apos; keys (Ctrl+Q, Alt with the access keys).</source>
        <extracomment>Why a key is refused for an action: %1 the key (Ctrl, Alt or Meta).</extracomment>
        <translation>%1 gehört zu den Tasten der Menüs (Strg+Q, Alt mit den Zugriffstasten).</translation>
    </message>
    <message>
        <source>%1 is not a key alone: the game&apos;s keys take no Ctrl, Alt or Meta.</source>
        <extracomment>Why a key is refused for an action: %1 the key with Ctrl, Alt or Meta.</extracomment>
        <translation>%1 ist keine Taste allein: Die Tasten des Spiels gehen ohne Strg, Alt und Meta.</translation>
    </message>
    <message>
        <source>%1 moves between a window&apos;s controls.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Tab).</extracomment>
        <translation>%1 wechselt zwischen den Bedienelementen eines Fensters.</translation>
    </message>
    <message>
        <source>This key has no name that the game can keep.</source>
        <extracomment>Why a key is refused for an action.</extracomment>
        <translation>Diese Taste hat keinen Namen, den das Spiel behalten kann.</translation>
    </message>
    <message>
        <source>Move left</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>Move right</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>Turn</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Drop fast</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Schnell fallen</translation>
    </message>
    <message>
        <source>Single block</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key: the falling piece becomes one block.</extracomment>
        <translation>Ein Block</translation>
    </message>
    <message>
        <source>Pause</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key: pause the game, and go on.</extracomment>
        <translation>Pause</translation>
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
    <message>
        <source>1 row, score %1</source>
        <translation>1 Reihe, %1 Punkte</translation>
    </message>
    <message>
        <source>%1 rows, score %2</source>
        <translation>%1 Reihen, %2 Punkte</translation>
    </message>
    <message>
        <source>Not in the Top 10</source>
        <translation>Nicht in den Top 10</translation>
    </message>
    <message numerus="yes">
        <source>Place %n in the Top 10</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>Platz %n in den Top 10</numerusform>
            <numerusform>Platz %n in den Top 10</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved, place %n</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>Gespeichert, Platz %n</numerusform>
            <numerusform>Gespeichert, Platz %n</numerusform>
        </translation>
    </message>
    <message>
        <source>The recorded game has been shown up to a line that cannot be replayed: %1.</source>
        <translation>Das aufgezeichnete Spiel wurde bis zu einer Zeile gezeigt, die sich nicht abspielen lässt: %1.</translation>
    </message>
    <message>
        <source>&amp;Keys...</source>
        <translation>Tast&amp;en...</translation>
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
