// The font rasteriser's code. The native builds link Debian's compiled stb library; that library is
// native code only, so the browser build compiles the same header's implementation here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
