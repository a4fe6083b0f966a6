#include "list/CsvReader.h"

#include <array>
#include <functional>

#include "list/Export.h"
#include "platform/Text.h"

namespace corvana {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<char16_t, 3> kSeparators = {u';', u',', u'\t'};

// Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) with at least
// one byte beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view bytes) {
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return false;
        }
        i += length;
    }
    return beyondAscii;
}

bool StartsWithOwnHeader(std::string_view bytes) {
    const std::string header = NarrowLow8(kCsvHeader);
    if (bytes.substr(0, header.size()) != header)
        return false;
    return bytes.size() == header.size() || bytes[header.size()] == '\r' ||
           bytes[header.size()] == '\n';
}

template <typename Char>
bool IsLineEnd(Char c) {
    return c == Char('\r') || c == Char('\n');
}

// Reads the quoted part of a field that opens at text[at] (a quote). Returns the position after
// the closing quote, or npos when the text ends first. lines counts the line ends passed.
template <typename Char>
size_t ReadQuoted(std::basic_string_view<Char> text, size_t at, std::basic_string<Char>& field,
                  size_t& lines) {
    constexpr Char kQuote('"');
    size_t i = at + 1;
    for (;;) {
        const size_t quote = text.find(kQuote, i);
        const size_t end = quote == text.npos ? text.size() : quote;
        for (size_t k = i; k < end; ++k) {
            if (text[k] == Char('\n') ||
                (text[k] == Char('\r') && (k + 1 >= text.size() || text[k + 1] != Char('\n'))))
                ++lines;
        }
        field.append(text.substr(i, end - i));
        if (quote == text.npos)
            return text.npos;
        if (quote + 1 < text.size() && text[quote + 1] == kQuote) {
            field += kQuote;
            i = quote + 2;
            continue;
        }
        return quote + 1;
    }
}

// Where the next separator or line end lies from i on; text.size() when none does. A plain loop:
// the general find_first_of looks each character up in the set by a call of its own.
template <typename Char>
size_t NextStop(std::basic_string_view<Char> text, size_t i, Char separator) {
    const Char* const data = text.data();
    for (; i < text.size(); ++i) {
        const Char c = data[i];
        if (c == separator || c == Char('\r') || c == Char('\n'))
            return i;
    }
    return text.size();
}

// The separator counted over the first line outside quotes (see DetectCsvSeparator).
template <typename Char>
char16_t SeparatorOf(std::basic_string_view<Char> text) {
    std::array<size_t, kSeparators.size()> counts{};
    bool quoted = false;
    for (const Char c : text) {
        if (c == Char('"')) {
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (!quoted && IsLineEnd(c)) {
            break;
        } else if (!quoted) {
            for (size_t k = 0; k < kSeparators.size(); ++k)
                counts[k] += c == Char(kSeparators[k]) ? 1 : 0;
        }
    }
    size_t best = 0;
    for (size_t k = 1; k < kSeparators.size(); ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return kSeparators[best];
}

// The records of text, split at separator; the structure characters (quote, separators, CR, LF)
// are ASCII, so the same reading works on decoded text and on the bytes of a Windows-1252 or
// UTF-8 file, where no byte of a longer character is ever one of them.
// Reading goes strictly forward: once a record is handed on, the text before it is never looked
// at again, which onConsumed (when given) learns every kConsumedStep bytes or so.
constexpr size_t kConsumedStep = size_t{4} << 20;

template <typename Char>
size_t ForEachRecordOf(std::basic_string_view<Char> text, Char separator,
                       const std::function<void(std::vector<std::basic_string<Char>>&)>& onRecord,
                       const std::function<void(size_t consumed)>& onConsumed = {}) {
    // The fields keep their storage from record to record; used counts those of this record.
    std::vector<std::basic_string<Char>> record;
    size_t used = 0;
    const auto nextField = [&]() -> std::basic_string<Char>& {
        if (used == record.size())
            record.emplace_back();
        auto& field = record[used++];
        field.clear();
        return field;
    };
    const auto endRecord = [&] {
        record.resize(used);
        onRecord(record);
        used = 0;
    };
    size_t line = 1;
    size_t i = 0;
    size_t nextConsumedReport = kConsumedStep;
    while (i < text.size()) {
        if (onConsumed && used == 0 && i >= nextConsumedReport) {
            onConsumed(i);
            nextConsumedReport = i + kConsumedStep;
        }
        auto& field = nextField();
        if (text[i] == Char('"')) {
            const size_t opened = line;
            i = ReadQuoted(text, i, field, line);
            if (i == text.npos)
                return opened;
        }
        // Unquoted text, or what follows a closing quote, runs to the next separator or line end.
        const size_t stop = NextStop(text, i, separator);
        field.append(text.substr(i, stop - i));
        i = stop;
        if (i < text.size() && text[i] == separator) {
            ++i;
            if (i == text.size())
                nextField();  // a separator at the very end opens a last empty field
            continue;
        }
        if (i < text.size()) {
            i += text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n') ? 2 : 1;
            ++line;
        }
        endRecord();
    }
    if (used > 0)
        endRecord();
    return 0;
}

std::string_view WithoutByteOrderMark(std::string_view bytes, CsvEncoding encoding) {
    return encoding == CsvEncoding::Utf8WithBom ? bytes.substr(kByteOrderMark.size()) : bytes;
}

}  // namespace

CsvEncoding DetectCsvEncoding(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return CsvEncoding::Utf8WithBom;
    if (StartsWithOwnHeader(bytes))
        return CsvEncoding::Windows1252;
    return IsUtf8BeyondAscii(bytes) ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
}

std::u16string DecodeCsv(std::string_view bytes, CsvEncoding encoding) {
    switch (encoding) {
        case CsvEncoding::Utf8WithBom:
            return FromUtf8(bytes.substr(kByteOrderMark.size()));
        case CsvEncoding::Utf8:
            return FromUtf8(bytes);
        case CsvEncoding::Windows1252:
            break;
    }
    return WidenCp1252(bytes);
}

char16_t DetectCsvSeparator(std::u16string_view text) {
    return SeparatorOf(text);
}

char16_t DetectCsvSeparator(std::string_view bytes, CsvEncoding encoding) {
    return SeparatorOf(WithoutByteOrderMark(bytes, encoding));
}

size_t ForEachCsvRecord(std::u16string_view text, char16_t separator,
                        const std::function<void(std::vector<std::u16string>&)>& onRecord) {
    return ForEachRecordOf(text, separator, onRecord);
}

size_t ForEachCsvByteRecord(std::string_view bytes, CsvEncoding encoding, char separator,
                            const std::function<void(std::vector<std::string>&)>& onRecord,
                            const std::function<void(size_t consumed)>& onConsumed) {
    const std::string_view text = WithoutByteOrderMark(bytes, encoding);
    const auto skipped = static_cast<size_t>(text.data() - bytes.data());
    if (!onConsumed)
        return ForEachRecordOf<char>(text, separator, onRecord);
    return ForEachRecordOf<char>(text, separator, onRecord,
                                 [&](size_t consumed) { onConsumed(skipped + consumed); });
}

std::u16string DecodeCsvField(std::string_view field, CsvEncoding encoding) {
    return encoding == CsvEncoding::Windows1252 ? WidenCp1252(field) : FromUtf8(field);
}

size_t ForEachCsvRecord(std::string_view bytes, CsvEncoding encoding, char16_t separator,
                        const std::function<void(std::vector<std::u16string>&)>& onRecord) {
    std::vector<std::u16string> decoded;
    return ForEachCsvByteRecord(bytes, encoding, static_cast<char>(separator),
                                [&](std::vector<std::string>& record) {
                                    decoded.resize(record.size());
                                    for (size_t i = 0; i < record.size(); ++i)
                                        decoded[i] = DecodeCsvField(record[i], encoding);
                                    onRecord(decoded);
                                });
}

CsvTable ParseCsv(std::u16string_view text, char16_t separator) {
    CsvTable table;
    table.separator = separator;
    table.unclosedQuoteLine = ForEachCsvRecord(
        text, separator,
        [&](std::vector<std::u16string>& record) { table.records.push_back(std::move(record)); });
    if (table.unclosedQuoteLine != 0)
        table.records.clear();
    return table;
}

CsvTable ReadCsv(std::string_view bytes) {
    CsvTable table;
    table.encoding = DetectCsvEncoding(bytes);
    table.separator = DetectCsvSeparator(bytes, table.encoding);
    table.unclosedQuoteLine = ForEachCsvRecord(
        bytes, table.encoding, table.separator,
        [&](std::vector<std::u16string>& record) { table.records.push_back(std::move(record)); });
    if (table.unclosedQuoteLine != 0)
        table.records.clear();
    return table;
}

}  // namespace corvana
