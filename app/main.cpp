// The program's entry point. The application shell is not built yet; until it
// is, the program reports what has been built and exits.
#include <cstdio>

int main()
{
    std::puts("Tamrin: the core libraries and the developer tool (build/release/tools/rixtool) are built.\n"
              "The desktop window is not available yet.");
    return 0;
}
