#include "vorlek/script_state.h"

#include <array>
#include <cstdint>

#include "vorlek/script_names.h"

namespace vorlek {
namespace {

char CellChar(Tile tile) {
    if (tile == EmptyTile) return '.';
    if (tile >= 0 && tile < EmptyTile) return static_cast<char>('0' + tile);
    return '-';
}

std::string RowNumber(int row) {
    std::string text = std::to_string(row);
    return text.size() < 2 ? " " + text : text;
}

// Flags and Booleans as the window's original platform held them.
std::string Flag(bool on) { return on ? "-1" : "0"; }

template <std::size_t N>
std::string Joined(const std::array<std::int16_t, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

std::string GridsText(const Game& game) {
    std::string text = "board\n";
    for (int row = BoardRows; row >= 1; --row) {
        text += RowNumber(row) + ' ';
        for (int column = 1; column <= BoardColumns; ++column)
            text += CellChar(game.board[static_cast<std::size_t>(CellIndex(column, row))]);
        text += '\n';
    }
    text += "preview\n";
    for (int row = 2; row >= 0; --row) {
        text += RowNumber(row) + ' ';
        for (int column = 0; column < PreviewColumns; ++column)
            text += CellChar(game.preview[static_cast<std::size_t>(row * PreviewColumns + column)]);
        text += '\n';
    }
    return text;
}

std::string ControlsText(const StateView& view) {
    // The texts, then the messages, each kind in the model's order.
    std::string text = "labels";
    for (const ReadoutKind kind : {ReadoutKind::Text, ReadoutKind::Message}) {
        for (const ReadoutEntry& entry : ReadoutEntries()) {
            if (entry.kind != kind) continue;
            const std::string name(script::NameOf(entry.label));
            text += kind == ReadoutKind::Text ? ' ' + name + "=\"" + view.labels.Text(entry.label) + '"'
                                              : ' ' + name + '=' + (view.labels.Shown(entry.label) ? "shown" : "hidden");
        }
    }
    text += std::string("\ntimer ") + (view.timerOn ? "on " : "off ") + std::to_string(view.timerInterval) +
            "\noptions";
    for (const Option option : AllValues<Option, kOptionCount>())
        text += ' ' + std::string(script::NameOf(option)) + '=' + Flag(view.marks.IsChecked(option));
    return text + '\n';
}

std::string RecordText(const Game& game) {
    const GameState& s = game.state;
    // Each list ends in a fifth entry, 0, that the record had and never used:
    // scripts and recorded games hold it.
    return "state BlockX=" + Joined(s.blockX) + ",0 BlockY=" + Joined(s.blockY) + ",0" +
           " PieceType=" + std::to_string(s.pieceType) + " NextType=" + std::to_string(s.nextType) +
           " Rotation=" + std::to_string(s.rotation) + " Landed=" + Flag(s.landed) +
           " LinesCleared=" + std::to_string(s.linesCleared) + " GameIdle=" + Flag(s.gameIdle) +
           " FastDrop=" + Flag(s.fastDrop) + " RepeatUsed=" + Flag(s.repeatUsed) +
           " LastType=" + std::to_string(s.lastType) + " DropInterval=" + std::to_string(s.dropInterval) +
           " Score=" + std::to_string(game.score) + '\n';
}

// A text of the table as the print shows it. Whoever may write a shared
// table may put control bytes in its names and scores, which would colour,
// ring or rewrite the terminal a print goes to, or break a recording's state
// lines: each is a blank here, as it is in the window. A tab, which only moves
// the cursor to its next stop, and the characters U+0080 to U+009F, which the
// print has always given as the two bytes of their UTF-8 and no byte of which
// is a control, are printed as they are, as the outputs that scripts were
// written against hold them; the window and a screen reader get those as
// blanks too. The file keeps its bytes.
std::string Shown(std::string text) {
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
    return text;
}

std::string TableText(const HighScoreTable& table) {
    const std::string window(script::kHighScoreWindow);
    if (!table.Shown()) return window + " closed\n";
    std::string text = window + " open EntryPending=" + Flag(table.EntryPending()) +
                       " EntryRank=" + std::to_string(table.EntryRank()) + '\n';
    for (const Place place : Place::All()) {
        const std::string name = table.NameShown(place) ? '"' + Shown(table.NameText(place)) + '"' : "(hidden)";
        text += RowNumber(place.Number()) + ' ' + name + " \"" + Shown(table.ScoreText(place)) + "\"\n";
    }
    text += std::string(script::kNameBox);
    if (table.NameBoxShown()) {
        text += " row " + std::to_string(table.NameBoxRow()) + " \"" + Shown(table.NameBoxText()) + "\"\n";
    } else {
        text += " hidden\n";
    }
    return text;
}

}  // namespace

std::string StateText(const StateView& view) {
    return GridsText(view.game) + ControlsText(view) + RecordText(view.game) + TableText(view.table);
}

}  // namespace vorlek
