#pragma once
// The published Code 39 table, to check barcodes without a decoder: every
// character is five bars and four spaces, three of the nine wide, and
// characters are parted by one narrow space. Full ASCII writes a
// lower-case letter as "+" and the capital.

#include <map>
#include <string>
#include <vector>

namespace Code39Table {

// Bar, space, bar, ... of each character; 'w' wide, 'n' narrow.
inline const std::map<char, std::string> &Elements()
{
    static const std::map<char, std::string> table = {
        {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
        {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
        {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
        {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
        {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
        {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
        {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
        {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
        {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
    };
    return table;
}

// The module row of "*" + symbol + "*" with wide elements `wide` modules
// across; symbol holds the table's characters (full ASCII already spelled).
inline std::vector<bool> Modules(const std::string &symbol, int wide)
{
    std::vector<bool> row;
    const std::string all = "*" + symbol + "*";
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0)
            row.push_back(false);
        const std::string &elements = Elements().at(all[i]);
        for (size_t e = 0; e < elements.size(); ++e)
            row.insert(row.end(), size_t(elements[e] == 'w' ? wide : 1), e % 2 == 0);
    }
    return row;
}

// Reads alternating bar and space widths (starting with a bar) back into
// characters: nine elements a character, then the narrow gap. An element
// wider than `threshold` is wide; '?' marks a character not in the table.
inline std::string Decode(const std::vector<int> &runs, double threshold)
{
    std::map<std::string, char> reverse;
    for (const auto &[c, elements] : Elements())
        reverse[elements] = c;
    std::string out;
    size_t at = 0;
    while (at < runs.size()) {
        std::string elements;
        for (int e = 0; e < 9 && at < runs.size(); ++e, ++at)
            elements += runs[at] > threshold ? 'w' : 'n';
        const auto found = reverse.find(elements);
        out += found != reverse.end() ? found->second : '?';
        ++at; // the gap
    }
    return out;
}

// The widths of the runs of equal values in a row of modules or pixels,
// from its first bar on.
inline std::vector<int> Runs(const std::vector<bool> &row)
{
    std::vector<int> runs;
    size_t at = 0;
    while (at < row.size() && !row[at])
        ++at;
    while (at < row.size()) {
        const bool value = row[at];
        int run = 0;
        while (at < row.size() && row[at] == value) {
            ++run;
            ++at;
        }
        runs.push_back(run);
    }
    return runs;
}

} // namespace Code39Table
