#include "vorlek/score_file.h"

#include <algorithm>

#include <charconv>
#include <limits>

namespace vorlek {
namespace {

constexpr char kQuote = '"';
// The file has no way to hold a quote inside a quoted field, so a quote that
// belongs to a text is stored, and shown, as an apostrophe.
constexpr char kQuoteInText = '\'';
// A byte-order mark that an editor may have put before the first record.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Code points of the Windows-1252 bytes 0x80..0x9F; the five undefined bytes keep their own value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the UTF-8 sequence at text[i]; its length, 0 when the bytes there are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

char Windows1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t k = 0; k < std::size(kHighControls); ++k)
        if (kHighControls[k] == cp) return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

// --- reading ------------------------------------------------------------------------

void ScoreReader::Feed(std::string_view bytes) {
    for (char byte : bytes) {
        if (markSeen_ < kByteOrderMark.size()) {
            // The file's first bytes are held back until they are known to be
            // a byte-order mark or not; a piece may end inside the mark.
            if (byte == kByteOrderMark[markSeen_]) {
                ++markSeen_;
                continue;
            }
            const std::size_t held = markSeen_;
            markSeen_ = kByteOrderMark.size();
            for (std::size_t k = 0; k < held; ++k) Take(kByteOrderMark[k]);
        }
        Take(byte);
    }
}

void ScoreReader::Finish() {
    if (markSeen_ < kByteOrderMark.size()) {
        // The file ended inside what began like a mark: those bytes are its text.
        const std::size_t held = markSeen_;
        markSeen_ = kByteOrderMark.size();
        for (std::size_t k = 0; k < held; ++k) Take(kByteOrderMark[k]);
    }
    // A quote that never closed runs to the end of the file, as does a field without quotes.
    if (where_ == Where::Unquoted || where_ == Where::Quoted) EndField();
    where_ = Where::FieldStart;
}

void ScoreReader::Take(char byte) {
    switch (where_) {
        case Where::FieldStart:
            // Blank lines and line ends between records give no field.
            if (IsBlank(byte) || IsLineEnd(byte)) return;
            if (byte == kQuote) {
                where_ = Where::Quoted;
            } else if (byte == ',') {
                EndField();
            } else {
                where_ = Where::Unquoted;
                Keep(byte);
            }
            return;
        case Where::Unquoted:
            if (byte == ',' || IsLineEnd(byte)) {
                while (!text_.empty() && IsBlank(text_.back())) text_.pop_back();
                EndField();
                where_ = Where::FieldStart;
            } else {
                Keep(byte == kQuote ? kQuoteInText : byte);
            }
            return;
        case Where::Quoted:
            if (byte == kQuote) {
                EndField();
                where_ = Where::AfterQuote;
            } else {
                Keep(byte);
            }
            return;
        case Where::AfterQuote:
            if (byte == ',' || IsLineEnd(byte)) where_ = Where::FieldStart;
            return;
    }
}

void ScoreReader::Keep(char byte) {
    // One byte is one character of the file's code page.
    if (Keeping() && text_.size() < kMaxFieldLength) text_ += byte;
}

void ScoreReader::EndField() {
    if (!Keeping()) return;  // past the tenth place: nothing more is placed or counted
    ScoreRow& row = rows_[static_cast<std::size_t>(field_ / 2)];
    (field_ % 2 == 0 ? row.name : row.score) = Utf8FromWindows1252(text_);
    text_.clear();
    ++field_;
}

// --- writing ------------------------------------------------------------------------

namespace {

// A text as it stands between the quotes of its field.
std::string Field(std::string_view text) {
    std::string bytes = Windows1252FromUtf8(text);
    for (char& byte : bytes)
        if (byte == kQuote) byte = kQuoteInText;
    return bytes;
}

}  // namespace

std::string FormatScores(const ScoreRows& rows) {
    std::string bytes;
    for (const ScoreRow& row : rows) {
        bytes += kQuote;
        bytes += Field(row.name);
        bytes += "\",\"";
        bytes += Field(row.score);
        bytes += "\"\r\n";
    }
    return bytes;
}

// --- values and texts -----------------------------------------------------------------

double ScoreValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    if (i < text.size() && text[i] == '-') ++i;
    const auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    bool digits = false;
    for (; isDigit(i); ++i) digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; isDigit(i); ++i) digits = true;
    }
    if (!digits) return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits to hold: an overflow lies beyond any score, an underflow next to zero.
        const std::string_view number = text.substr(start, i - start);
        const bool large = number.substr(0, number.find('.')).find_first_of("123456789") != std::string_view::npos;
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        return number.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

int FindPlace(const ScoreRows& rows, std::int16_t score) {
    for (int r = 1; r <= kPlaces; ++r)
        if (ScoreValue(rows[static_cast<std::size_t>(r - 1)].score) < static_cast<double>(score)) return r;
    return kPlaces + 1;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

std::string ControlsAsBlanks(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            plain += ' ';
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            plain += ' ';  // a control character of the range U+0080..U+009F
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string CommittedName(std::string_view typed) {
    std::string name = ControlsAsBlanks(typed);
    std::replace(name.begin(), name.end(), kQuote, kQuoteInText);
    return name;
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        AppendUtf8(text, b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char32_t{b});
    }
    return text;
}

std::string Windows1252FromUtf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, i, cp);
        bytes += length == 0 ? '?' : Windows1252Byte(cp);
        i += length == 0 ? 1 : length;
    }
    return bytes;
}

}  // namespace vorlek
