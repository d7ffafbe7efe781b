// Every result code the store can give has words for the user: the codes are
// read from the header that names them, so a new code without a text fails here.
#include "store/project/RixPIO.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace tamrin {
namespace {

std::map<int, std::string> namedCodes()
{
    std::ifstream in(TAMRIN_SOURCE_DIR "/platform/StoreError.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::map<int, std::string> codes;
    const std::regex line(R"(inline constexpr StoreError (\w+) = (-?\d+);)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), line); it != std::sregex_iterator(); ++it)
        codes.emplace(std::stoi((*it)[2]), (*it)[1]);
    return codes;
}

TEST(StoreMessages, EveryFailureCodeNamesItsCause)
{
    const std::map<int, std::string> codes = namedCodes();
    ASSERT_GT(codes.size(), 30u) << "the header's codes were not found";
    RixPIO store;
    for (const auto& [code, name] : codes) {
        SCOPED_TRACE(name);
        if (code == 0) {
            EXPECT_EQ(store.problemText(code), "");
            continue;
        }
        const std::string text = store.problemText(code);
        EXPECT_FALSE(text.empty());
        // A phrase said of the file, ready to follow its quoted path.
        EXPECT_TRUE(text.rfind("is ", 0) == 0 || text.rfind("has ", 0) == 0 || text.rfind("was ", 0) == 0 ||
                    text.rfind("could ", 0) == 0 || text.rfind("cannot ", 0) == 0 || text.rfind("does ", 0) == 0 ||
                    text.rfind("holds ", 0) == 0 || text.rfind("already ", 0) == 0)
            << text;
        EXPECT_EQ(text.find("error"), std::string::npos) << text;
    }
    // A number the header does not name has no made-up cause.
    EXPECT_EQ(store.problemText(-999), "");
}

} // namespace
} // namespace tamrin
