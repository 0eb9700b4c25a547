<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Help</name>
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
    <message>
        <source>usage: vorlek [--scores FILE] [--record FILE] [--replay FILE] [--help] [--version]</source>
        <extracomment>The command line&apos;s usage; options and program name stay as they are, the words are translated. At most 80 characters a line.</extracomment>
        <translation>utilisation : vorlek [--scores FICHIER] [--record FICHIER] [--replay FICHIER]
                     [--help] [--version]</translation>
    </message>
    <message>
        <source>VORLEK Classic 2.0: pieces of four blocks fall into a well; fill rows to remove them.</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>VORLEK Classic 2.0 : des pièces de quatre blocs tombent dans un puits ;
remplissez des lignes pour les effacer.</translation>
    </message>
    <message>
        <source>Left and Right move a piece, Up turns it, Down drops it, Q makes it a single block;</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>Gauche et Droite déplacent une pièce, Haut la tourne, Bas la fait tomber,
Q la change en un seul bloc ;</translation>
    </message>
    <message>
        <source>F2 starts a new game, F3 or P pauses it, F11 shows it full screen, Ctrl+Q ends it.</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines.</extracomment>
        <translation>F2 commence une nouvelle partie, F3 ou P la met en pause,
F11 l&apos;affiche en plein écran, Ctrl+Q la termine.</translation>
    </message>
    <message>
        <source>  --scores FILE   keep the high scores in FILE</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --scores FICHIER  garder les meilleurs scores dans FICHIER</translation>
    </message>
    <message>
        <source>  --record FILE   record the game into FILE, to be replayed later</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --record FICHIER  enregistrer la partie dans FICHIER, pour la rejouer
                    plus tard</translation>
    </message>
    <message>
        <source>  --replay FILE   show the game recorded in FILE: Space pauses it, + and - change</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --replay FICHIER  montrer la partie enregistrée dans FICHIER : Espace la met
                    en pause,</translation>
    </message>
    <message>
        <source>                  its speed, F2 ends the show</source>
        <extracomment>The line that goes on with --replay&apos;s, at the same column.</extracomment>
        <translation>                    + et - changent sa vitesse, F2 termine la présentation</translation>
    </message>
    <message>
        <source>  --help          show this help and end</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --help            afficher cette aide et terminer</translation>
    </message>
    <message>
        <source>  --version       show the version and end</source>
        <extracomment>An option of the help: its name as it is, then what it does, at the column of the lines around it.</extracomment>
        <translation>  --version         afficher la version et terminer</translation>
    </message>
    <message>
        <source>Options &gt; Keys... chooses other keys; the settings file keeps them under [keys].</source>
        <extracomment>A line of the help, which is at most 80 characters wide; a translation may take two lines. [keys] stays as it is.</extracomment>
        <translation>Options &gt; Touches... choisit d&apos;autres touches ; le fichier de réglages
les garde sous [keys].</translation>
    </message>
    <message>
        <source>Settings:</source>
        <translation>Réglages :</translation>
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
        <translation>Couleurs &amp;variées</translation>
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
        <source>About...</source>
        <translation>À propos...</translation>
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
        <translation>par l&apos;équipe Vorlek.</translation>
    </message>
    <message>
        <source>Thank you for playing,</source>
        <extracomment>A line of at most 31 characters.</extracomment>
        <translation>Merci d&apos;avoir joué,</translation>
    </message>
    <message>
        <source>and have a nice time!</source>
        <extracomment>The last line: at most 31 characters, with no letter that reaches below the line (g, j, p, q, y).</extracomment>
        <translation>et amusez-vous bien !</translation>
    </message>
    <message>
        <source>Ctrl+Q exit F11 full screen</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters: each key, then what it does.</extracomment>
        <translation>Ctrl+Q quitter F11 plein écran</translation>
    </message>
    <message>
        <source>Pad: D-pad, stick as arrows</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters.</extracomment>
        <translation>Manette : croix/stick = flèches</translation>
    </message>
    <message>
        <source>A turn  B X one block</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters: each button, then what it does.</extracomment>
        <translation>A tourne  B X un seul bloc</translation>
    </message>
    <message>
        <source>Start pause  Back new game</source>
        <extracomment>A line of a gamepad&apos;s controls, at most 31 characters: each button, then what it does.</extracomment>
        <translation>Start pause  Back nouv. partie</translation>
    </message>
    <message>
        <source>%1 %2 move  %3 turn</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the keys Left, Right and Up: %1 and %2 the keys that move a piece left and right, %3 the one that turns it.</extracomment>
        <translation>%1 %2 bouge %3 tourne</translation>
    </message>
    <message>
        <source>%1 drop   %2 one block</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the keys Down and Q: %1 the key that drops a piece fast, %2 the one that makes it a single block.</extracomment>
        <translation>%1 tombe  %2 un seul bloc</translation>
    </message>
    <message>
        <source>F2 new game  F3 %1 pause</source>
        <extracomment>A line of the game&apos;s keys, at most 31 characters with the key P: %1 the player&apos;s key that pauses, besides F3.</extracomment>
        <translation>F2 nouvelle partie F3 %1 pause</translation>
    </message>
</context>
<context>
    <name>vorlek::ui::AccessibleTexts</name>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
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
    <message>
        <source>Score: %1.</source>
        <translation>Score : %1.</translation>
    </message>
    <message>
        <source>The stack is 1 row high.</source>
        <translation>La pile fait 1 ligne de haut.</translation>
    </message>
    <message>
        <source>The stack is %1 rows high.</source>
        <translation>La pile fait %1 lignes de haut.</translation>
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
    <message numerus="yes">
        <source>Place %n, score %1</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>%nre place, score %1</numerusform>
            <numerusform>%ne place, score %1</numerusform>
        </translation>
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
    <name>vorlek::ui::KeysWindow</name>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>Choose an action, then press its new key.</source>
        <translation>Choisissez une action, puis appuyez sur sa nouvelle touche.</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>Par &amp;défaut</translation>
    </message>
    <message>
        <source>The game&apos;s own keys are back.</source>
        <translation>Les touches du jeu sont de retour.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>An action of the keyboard and its key, as a button of the Keys window: Move left: Left.</extracomment>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Press the new key for %1.</source>
        <translation>Appuyez sur la nouvelle touche pour « %1 ».</translation>
    </message>
    <message>
        <source>%1 is already the key of %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key, %2 the action that has it.</extracomment>
        <translation>%1 est déjà la touche de « %2 ».</translation>
    </message>
    <message>
        <source>%1 is the menus&apos; key for %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key, %2 the menu item whose shortcut it is.</extracomment>
        <translation>%1 est la touche des menus pour « %2 ».</translation>
    </message>
    <message>
        <source>%1 is the menus&apos; key: it closes menus and windows and leaves full screen.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Escape).</extracomment>
        <translation>%1 est la touche des menus : elle ferme menus et fenêtres et quitte le plein écran.</translation>
    </message>
    <message>
        <source>%1 opens the menu %2.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Alt and a letter), %2 the menu it opens.</extracomment>
        <translation>%1 ouvre le menu « %2 ».</translation>
    </message>
    <message>
        <source>%1 is held with the menus&apos; keys (Ctrl+Q, Alt with the access keys).</source>
        <extracomment>Why a key is refused for an action: %1 the key (Ctrl, Alt or Meta).</extracomment>
        <translation>%1 sert aux touches des menus (Ctrl+Q, Alt avec les raccourcis d&apos;accès).</translation>
    </message>
    <message>
        <source>%1 is not a key alone: the game&apos;s keys take no Ctrl, Alt or Meta.</source>
        <extracomment>Why a key is refused for an action: %1 the key with Ctrl, Alt or Meta.</extracomment>
        <translation>%1 n&apos;est pas une touche seule : les touches du jeu se passent de Ctrl, Alt et Méta.</translation>
    </message>
    <message>
        <source>%1 moves between a window&apos;s controls.</source>
        <extracomment>Why a key is refused for an action: %1 the key (Tab).</extracomment>
        <translation>%1 passe d&apos;un élément à l&apos;autre d&apos;une fenêtre.</translation>
    </message>
    <message>
        <source>This key has no name that the game can keep.</source>
        <extracomment>Why a key is refused for an action.</extracomment>
        <translation>Cette touche n&apos;a pas de nom que le jeu puisse garder.</translation>
    </message>
    <message>
        <source>Move left</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Vers la gauche</translation>
    </message>
    <message>
        <source>Move right</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Vers la droite</translation>
    </message>
    <message>
        <source>Turn</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Tourner</translation>
    </message>
    <message>
        <source>Drop fast</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key.</extracomment>
        <translation>Tomber vite</translation>
    </message>
    <message>
        <source>Single block</source>
        <extracomment>An action of the keyboard, as the Keys window lists it with its key: the falling piece becomes one block.</extracomment>
        <translation>Un seul bloc</translation>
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
        <translation>Pause en cas d&apos;a&amp;bsence</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>P&amp;lein écran</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
    <message>
        <source>1 row, score %1</source>
        <translation>1 ligne, score %1</translation>
    </message>
    <message>
        <source>%1 rows, score %2</source>
        <translation>%1 lignes, score %2</translation>
    </message>
    <message>
        <source>Not in the Top 10</source>
        <translation>Hors du Top 10</translation>
    </message>
    <message numerus="yes">
        <source>Place %n in the Top 10</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>%nre place du Top 10</numerusform>
            <numerusform>%ne place du Top 10</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved, place %n</source>
        <extracomment>%n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.</extracomment>
        <translation>
            <numerusform>Enregistré, %nre place</numerusform>
            <numerusform>Enregistré, %ne place</numerusform>
        </translation>
    </message>
    <message>
        <source>The recorded game has been shown up to a line that cannot be replayed: %1.</source>
        <translation>La partie enregistrée a été montrée jusqu&apos;à une ligne qui ne peut pas être rejouée : %1.</translation>
    </message>
    <message>
        <source>&amp;Keys...</source>
        <translation>&amp;Touches...</translation>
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
