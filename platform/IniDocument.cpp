/*
 * Turns INI text into sections of entries and back, with lookups and edits in between. parse cuts
 * the text into lines, checks names by the same rules as set, and decodes quoted values; serialize
 * quotes just the values that would not survive being written raw. Sections and entries keep their
 * order, and lookups scan them one by one. Where a name occurs twice in a section, the first entry
 * answers find, while set and remove deal with the later ones too.
 */
#include "platform/IniDocument.h"

#include "platform/AsciiNoCase.h"

#include <algorithm>

namespace tamrin {
namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Takes an unsigned char so that UTF-8 bytes of 0x80 and above are not negative, which would make
// them count as controls.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool needsQuotes(std::string_view v)
{
    if (v.empty())
        return false;
    if (isBlank(v.front()) || isBlank(v.back()) || v.front() == '"')
        return true;
    return std::any_of(v.begin(), v.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

// \x is followed by exactly two digits, so a digit after it in the text cannot be misread: 0x1F
// gives hex[1] and hex[15], written \x1F.
std::string quote(std::string_view v)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (isControl(c)) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = foldAscii(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

std::string unquote(std::string_view v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char e = v[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x':
            // i stands on the x here, so both digits must lie within v: \x41 gives 4 * 16 + 1 =
            // 65, an A. Without two digits the x is kept and the backslash dropped.
            if (i + 2 < v.size() && hexValue(v[i + 1]) >= 0 && hexValue(v[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(v[i + 1]) * 16 + hexValue(v[i + 2]));
                i += 2;
            } else {
                out += 'x';
            }
            break;
        default: out += e; // \\ and \" and anything unknown
        }
    }
    return out;
}

// Outer blanks are refused because parse trims names, so such a name would come back different.
bool validName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || trim(name).size() != name.size())
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

} // namespace

bool IniDocument::validSectionName(std::string_view name)
{
    return validName(name) && name.find(']') == std::string_view::npos && name.front() != '[';
}

// parse splits at the first = and takes a line starting with [, ; or # for a header or comment, so
// such a name could not be read back. validName comes first because front() needs a non-empty
// name.
bool IniDocument::validValueName(std::string_view name)
{
    return validName(name) && name.find('=') == std::string_view::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != '#';
}

IniDocument::Section* IniDocument::findSection(std::string_view name)
{
    for (auto& s : sections_)
        if (equalsNoCase(s.name, name))
            return &s;
    return nullptr;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const
{
    return const_cast<IniDocument*>(this)->findSection(name);
}

bool IniDocument::parse(std::string_view text)
{
    sections_.clear();
    entryCount_ = 0;
    if (text.size() > kMaxBytes)
        return false;
    // A UTF-8 byte order mark would hide the [ of a header on the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.size() > kMaxLineBytes)
            continue;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto close = line.rfind(']');
            // The last ] ends the name, so text after it is ignored: [View] x gives close = 5 and
            // the name View.
            const std::string_view name = close == std::string_view::npos ? std::string_view() : line.substr(1, close - 1);
            // Entries under a bad header are dropped instead of landing in the section before it.
            current = nullptr;
            if (!validSectionName(name))
                continue;
            current = findSection(name);
            // A repeated header continues the section it named before and is not counted again.
            if (!current) {
                // Sections count against the bound too: lookups are linear.
                if (++entryCount_ > kMaxEntries) {
                    sections_.clear();
                    entryCount_ = 0;
                    return false;
                }
                current = &sections_.emplace_back(Section{std::string(name), {}});
            }
            continue;
        }
        const auto eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string_view name = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (!validValueName(name))
            continue;
        if (++entryCount_ > kMaxEntries) {
            sections_.clear();
            entryCount_ = 0;
            return false;
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            current->entries.push_back({std::string(name), unquote(value.substr(1, value.size() - 2))});
        else
            current->entries.push_back({std::string(name), std::string(value)});
    }
    return true;
}

std::string IniDocument::serialize() const
{
    std::string out;
    for (const auto& s : sections_) {
        if (s.entries.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += '[' + s.name + "]\n";
        for (const auto& e : s.entries)
            out += e.name + '=' + (needsQuotes(e.value) ? quote(e.value) : e.value) + '\n';
    }
    return out;
}

// The pointer goes into the document and is good only until the next change to it.
const std::string* IniDocument::find(std::string_view section, std::string_view name) const
{
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            if (equalsNoCase(e.name, name))
                return &e.value;
    return nullptr;
}

bool IniDocument::set(std::string_view section, std::string_view name, std::string_view value)
{
    // Both names are checked before a section can be added, so a refusal leaves no empty section
    // behind.
    if (!validSectionName(section) || !validValueName(name))
        return false;
    Section* s = findSection(section);
    if (!s)
        s = &sections_.emplace_back(Section{std::string(section), {}});
    bool done = false;
    auto& entries = s->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        if (!equalsNoCase(it->name, name)) {
            ++it;
        } else if (!done) {
            it->value = value;
            done = true;
            ++it;
        } else {
            it = entries.erase(it); // a later duplicate would hide nothing but confuse a reader
            --entryCount_;
        }
    }
    if (!done) {
        entries.push_back({std::string(name), std::string(value)});
        ++entryCount_;
    }
    return true;
}

bool IniDocument::remove(std::string_view section, std::string_view name)
{
    Section* s = findSection(section);
    if (!s)
        return false;
    const auto before = s->entries.size();
    // Duplicates go too; otherwise the next one would surface in find.
    std::erase_if(s->entries, [&](const Entry& e) { return equalsNoCase(e.name, name); });
    entryCount_ -= before - s->entries.size();
    return before != s->entries.size();
}

std::vector<std::string> IniDocument::names(std::string_view section) const
{
    std::vector<std::string> out;
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            out.push_back(e.name);
    return out;
}

} // namespace tamrin
