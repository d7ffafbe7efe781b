#pragma once
// Numbered message strings in English and French. Texts are ANSI
// (Windows-1252) bytes, like every text the core shows; placeholders are
// %1, %2, ... as formatMessage fills them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tamrin {

enum Language { English = 0, French = 1 };

// The interface language of the process (English until the shell sets it).
Language interfaceLanguage();
void setInterfaceLanguage(Language language);

// The string numbered id in language; for a number the catalogue lacks, a
// short text that names the number (so a missing text never shows as blank).
std::string catalogString(int id, Language language);
// In the interface language.
std::string loadString(int id);
bool catalogHas(int id);

// The application's language pack: numbered strings the program's own
// windows use, looked up before the built-in table. Texts are UTF-8 here and
// reach callers as ANSI like the rest. The pack must outlive its use;
// nullptr removes it.
struct StringPackEntry {
    int id;
    const char* english;
    const char* french;
};
struct StringPack {
    const StringPackEntry* entries;
    int count;
};
void installStringPack(const StringPack* pack);

// Replaces %1 ... %9 with the arguments in order; "%%" stays "%%", a
// placeholder without an argument is left as it stands.
std::string formatMessage(std::string_view text, std::initializer_list<std::string_view> args);

// Shows numbered string id, its %1, %2, ... filled from args, as a warning.
void warnString(int id, std::initializer_list<std::string_view> args);

} // namespace tamrin
