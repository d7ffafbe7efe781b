// A library of the editor's name without its entry point.
extern "C" __attribute__((visibility("default"))) int SCRIVO_Other() { return 0; }
