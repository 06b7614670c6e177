// A reader of RFC 4180 text, as a spreadsheet takes it: records end with
// CR LF, a field in quotes may hold commas, line breaks and doubled quotes.
// What breaks the format (a quote inside a field not in quotes, a bare LF,
// a field in quotes left open) makes it give false.
#pragma once

#include <string>
#include <vector>

using CsvRecord = std::vector<std::string>;

inline bool read_csv(const std::string &text, std::vector<CsvRecord> *records)
{
    records->clear();
    CsvRecord record;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"' && field.empty()) {
            for (++i;; ++i) {
                if (i >= text.size())
                    return false;
                if (text[i] != '"') {
                    field += text[i];
                    continue;
                }
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r')
                return false;
            continue;
        }
        const char c = text[i];
        if (c == ',') {
            record.push_back(field);
            field.clear();
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return false;
            record.push_back(field);
            field.clear();
            records->push_back(record);
            record.clear();
            i += 2;
        } else if (c == '"' || c == '\n') {
            return false;
        } else {
            field += c;
            ++i;
        }
    }
    return field.empty() && record.empty();
}

// The records as rows of named cells: the first record names the columns.
inline bool csv_cell(const std::vector<CsvRecord> &records, size_t row, const std::string &column, std::string *out)
{
    if (records.empty() || row + 1 >= records.size())
        return false;
    for (size_t c = 0; c < records[0].size(); ++c) {
        if (records[0][c] == column && c < records[row + 1].size()) {
            *out = records[row + 1][c];
            return true;
        }
    }
    return false;
}
