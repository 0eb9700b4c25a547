// Feeds any bytes to the score file reader. It must never crash or hang, must
// read the same rows whether the bytes come at once or in pieces, must leave
// every row with a name and a score that are UTF-8 text, and rows without a
// double quote must come back unchanged when written and read again. Some
// inputs also go through LoadScores from a file and through the high-score
// window's model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "vorlek/high_score_table.h"
#include "vorlek/score_store.h"

namespace {

using vorlek::ScoreRows;

void Fault(const char* what) {
    std::fprintf(stderr, "scores fuzzer: %s\n", what);
    std::abort();
}

// Characters of a UTF-8 text: the bytes that do not continue one.
std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (char byte : text) n += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return n;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || text.size() - i < length || (length == 2 && lead < 0xC2)) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

ScoreRows StartRows() {
    ScoreRows rows;
    rows.fill({std::string(vorlek::kStartName), std::string(vorlek::kStartScore)});
    return rows;
}

ScoreRows ReadInPieces(std::string_view bytes, std::uint64_t cut) {
    ScoreRows rows = StartRows();
    vorlek::ScoreReader reader(rows);
    while (!bytes.empty()) {
        cut = cut * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1 + (cut >> 59));
        reader.Feed(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
    }
    reader.Finish();
    return rows;
}

class Silent final : public vorlek::HighScoreListener {
    void OnShown() override {}
    void OnUnloaded() override {}
    void OnSaved() override {}
    void OnSaveFailed(std::string_view) override {}
};

// The window's model on the file: an offer of a score taken from the input, then Top 10.
void ThroughTheWindow(const std::filesystem::path& file, std::string_view bytes) {
    Silent silent;
    vorlek::HighScoreTable table(file, silent);
    const auto score = static_cast<std::int16_t>(bytes.size() >= 3 ? (bytes[1] << 8) | static_cast<unsigned char>(bytes[2]) : 0);
    table.OfferHighScore(score);
    if (table.EntryRank() < 1 || table.EntryRank() > vorlek::kPlaces + 1) Fault("an entry rank outside 1..11");
    table.ShowTopTen();
    for (const vorlek::Place place : vorlek::Place::All())
        if (!ValidUtf8(table.NameText(place)) || !ValidUtf8(table.ScoreText(place))) Fault("the window shows a text that is not UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorlek::fuzz::FuzzFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ScoreRows rows = StartRows();
    vorlek::ScoreReader reader(rows);
    reader.Feed(bytes);
    reader.Finish();
    if (ReadInPieces(bytes, size) != rows) Fault("the rows depend on how the bytes are cut into pieces");

    bool quoteFree = true;
    for (const auto& row : rows) {
        if (!ValidUtf8(row.name) || !ValidUtf8(row.score)) Fault("a row text that is not UTF-8");
        if (Characters(row.name) > vorlek::kMaxFieldLength || Characters(row.score) > vorlek::kMaxFieldLength)
            Fault("a field longer than the reader keeps");
        quoteFree = quoteFree && row.name.find('"') == std::string::npos && row.score.find('"') == std::string::npos;
    }
    if (quoteFree) {
        ScoreRows again = StartRows();
        vorlek::ScoreReader back(again);
        back.Feed(vorlek::FormatScores(rows));
        back.Finish();
        if (again != rows) Fault("rows without a double quote did not read back as written");
    }

    if (size > 0 && data[0] % 8 == 0) {
        const std::filesystem::path file = folder.path() / "Scores.sys";
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
        const auto loaded = vorlek::LoadScores(file, StartRows());
        if (!loaded || loaded->read != vorlek::ReadResult::Read) Fault("LoadScores cannot read a file just written");
        if (loaded->rows != rows) Fault("LoadScores reads other rows than the reader");
        ThroughTheWindow(file, bytes);
    }
    return 0;
}
