<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
        <translation>VORLEK Classic 2.0 : des pièces de quatre blocs tombent dans un puits ; remplissez des lignes pour les effacer.
Gauche et Droite déplacent une pièce, Haut la tourne, Bas la fait tomber, Q la change en un seul bloc ;
F2 commence une nouvelle partie, F3 ou P la met en pause, F11 l&apos;affiche en plein écran, Ctrl+Q la termine.

  --scores FILE   garder les meilleurs scores dans FILE
  --record FILE   enregistrer la partie dans FILE, pour la rejouer plus tard
  --replay FILE   montrer la partie enregistrée dans FILE : Espace la met en pause, + et -
                  changent sa vitesse, F2 termine la présentation
  --help          afficher cette aide et terminer
  --version       afficher la version et terminer</translation>
    </message>
    <message>
        <source>High scores:</source>
        <translation>Meilleurs scores :</translation>
    </message>
    <message>
        <source>Sound cues:</source>
        <translation>Sons :</translation>
    </message>
    <message>
        <source>starting from</source>
        <translation>à partir de</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nouvelle partie</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Qui&amp;tter</translation>
    </message>
    <message>
        <source>&amp;Sound</source>
        <translation>&amp;Son</translation>
    </message>
    <message>
        <source>&amp;No Sound</source>
        <translation>S&amp;ans son</translation>
    </message>
    <message>
        <source>&amp;Levels</source>
        <translation>&amp;Niveaux</translation>
    </message>
    <message>
        <source>Game With &amp;All Levels</source>
        <translation>Partie avec &amp;tous les niveaux</translation>
    </message>
    <message>
        <source>Game With Only &amp;First Level</source>
        <translation>Partie au premier niveau &amp;seulement</translation>
    </message>
    <message>
        <source>Figur &amp;Color</source>
        <translation>&amp;Couleur des pièces</translation>
    </message>
    <message>
        <source>&amp;One color</source>
        <translation>&amp;Une couleur</translation>
    </message>
    <message>
        <source>&amp;Different colors</source>
        <translation>&amp;Différentes couleurs</translation>
    </message>
    <message>
        <source>&amp;Hight Score</source>
        <translation>Meilleurs &amp;scores</translation>
    </message>
    <message>
        <source>&amp;Top 10</source>
        <translation>&amp;Top 10</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About Myself...</source>
        <translation>À propos de &amp;moi...</translation>
    </message>
</context>
<context>
    <name>Question</name>
    <message>
        <source>Are you shure, you want to start a new game?</source>
        <translation>Voulez-vous vraiment commencer une nouvelle partie ?</translation>
    </message>
</context>
<context>
    <name>Readout</name>
    <message>
        <source>No level</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>You loose</source>
        <translation>Perdu !</translation>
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
par l&apos;équipe Vorlek.
Merci d&apos;avoir joué,
et amusez-vous bien !</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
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
        <translation>Gauche Droite bouge Haut tourne
Bas tombe  Q un seul bloc
F2 nouvelle partie F3 P pause
Ctrl+Q quitter F11 plein écran
Manette : croix/stick = flèches
A tourne  B X un seul bloc
Start pause  Back nouv. partie</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::AccessibleTexts</name>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::GameDescription</name>
    <message>
        <source>square</source>
        <translation>carré</translation>
    </message>
    <message>
        <source>bar</source>
        <translation>barre</translation>
    </message>
    <message>
        <source>T piece</source>
        <translation>pièce en T</translation>
    </message>
    <message>
        <source>Z piece</source>
        <translation>pièce en Z</translation>
    </message>
    <message>
        <source>S piece</source>
        <translation>pièce en S</translation>
    </message>
    <message>
        <source>J piece</source>
        <translation>pièce en J</translation>
    </message>
    <message>
        <source>L piece</source>
        <translation>pièce en L</translation>
    </message>
    <message>
        <source>single block</source>
        <translation>bloc seul</translation>
    </message>
    <message>
        <source>The game is over. F2 starts a new one.</source>
        <translation>La partie est finie. F2 en commence une nouvelle.</translation>
    </message>
    <message>
        <source>No game yet. F2 starts one.</source>
        <translation>Pas encore de partie. F2 en commence une.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>En pause.</translation>
    </message>
    <message>
        <source>Falling: %1, entering the well.</source>
        <translation>En chute : %1, encore au-dessus du puits.</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>colonne %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>colonnes %1 à %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>ligne %1</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>lignes %1 à %2</translation>
    </message>
    <message>
        <source>Falling: %1, %2, %3.</source>
        <translation>En chute : %1, %2, %3.</translation>
    </message>
    <message>
        <source>The well is empty.</source>
        <translation>Le puits est vide.</translation>
    </message>
    <message>
        <source>Blocks in each row from the bottom: %1.</source>
        <translation>Blocs par ligne depuis le bas : %1.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Suivante : %1.</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::HighScoreWindow</name>
    <message>
        <source>Hight Score</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Votre nom</translation>
    </message>
    <message>
        <source>Not for the score file: %1</source>
        <translation>Pas pour le fichier des scores : %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Place %1, score %2</source>
        <translation>Place %1, score %2</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::HighScores</name>
    <message>
        <source>The high score could not be saved.</source>
        <translation>Les meilleurs scores n&apos;ont pas pu être enregistrés.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::MainView</name>
    <message>
        <source>Next:</source>
        <translation>Suivante :</translation>
    </message>
    <message>
        <source>Score:</source>
        <translation>Score :</translation>
    </message>
    <message>
        <source>Lines:</source>
        <translation>Lignes :</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Niveau :</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::MainWindow</name>
    <message>
        <source>%1 cannot be replayed.</source>
        <translation>%1 ne peut pas être rejoué.</translation>
    </message>
    <message>
        <source>%1 Score: %2</source>
        <translation>%1 Score : %2</translation>
    </message>
    <message>
        <source>New game, level %1</source>
        <translation>Nouvelle partie, niveau %1</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Reprise</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Niveau %1</translation>
    </message>
    <message>
        <source>The game is no longer being recorded: the recording ends at the last event it could hold.</source>
        <translation>La partie n&apos;est plus enregistrée : l&apos;enregistrement s&apos;arrête au dernier événement qu&apos;il a pu contenir.</translation>
    </message>
    <message>
        <source>The recorded game has been shown up to its last whole line: %1.</source>
        <translation>La partie enregistrée a été montrée jusqu&apos;à sa dernière ligne complète : %1.</translation>
    </message>
    <message>
        <source>Pause &amp;When Away</source>
        <translation>Pause si a&amp;bsent</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>P&amp;lein écran</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::Replay</name>
    <message>
        <source>Replay ended</source>
        <translation>Relecture terminée</translation>
    </message>
    <message>
        <source>Replay paused</source>
        <translation>Relecture en pause</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Relecture</translation>
    </message>
    <message>
        <source>Replay %1x</source>
        <translation>Relecture %1x</translation>
    </message>
</context>
</TS>
