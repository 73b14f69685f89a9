// Feeds arbitrary bytes to the content loader as a scene file (when the text names "nodes") or as a
// level file the game scene includes. The loader must accept or refuse, with a fault for every
// refusal, and never crash, hang or run out of memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Scene.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path g_Root;

// A copy of the game's content with a small scene beside the game scene: the game's assets and
// templates, and one level, levels/fuzz.json. A level input is loaded with every template the real
// levels use, without the screens and the other levels that would slow each run down.
void MakeRoot() {
    g_Root = fs::temp_directory_path() / ("brimful-fuzz-content-" + std::to_string(::getpid()));
    fs::remove_all(g_Root);
    fs::copy(BRIMFUL_FUZZ_CONTENT_DIR, g_Root, fs::copy_options::recursive);
    std::ifstream in(g_Root / "scenes/game.json");
    json scene = json::parse(in);
    scene["nodes"] =
        json::array({{{"name", "Levels"}, {"children", json::array({{{"include", "levels/fuzz.json"}}})}}});
    std::ofstream(g_Root / "scenes/fuzz-game.json") << scene.dump();
    std::atexit([] { fs::remove_all(g_Root); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool isScene = text.find("\"nodes\"") != std::string::npos;
    const char* file = isScene ? "scenes/fuzz.json" : "levels/fuzz.json";
    std::ofstream(g_Root / file, std::ios::binary | std::ios::trunc) << text;
    brimful::Engine engine;
    brimful::ContentLoader loader(brimful::GameComponents(), g_Root.string());
    loader.SetRules(&brimful::GameContentRules::Check);
    loader.SetClipMaker(&brimful::GameContentRules::MakeClip);
    brimful::ContentReport report;
    auto scene = loader.LoadScene(engine, isScene ? file : "scenes/fuzz-game.json", report);
    // A file is either loaded whole or refused with at least one fault.
    if ((scene == nullptr) == report.Ok()) std::abort();
    return 0;
}
