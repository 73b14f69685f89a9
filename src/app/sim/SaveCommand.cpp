/*
 * Turns away an empty path with a usage message and status 2; any other path goes to the save
 * inspector.
 */
#include "app/sim/SaveCommand.h"

#include <ostream>

#include "platform/store/SaveInspector.h"

namespace brimful {

int SaveCommand::ShowSave(const std::string& path, std::ostream& out, std::ostream& err) {
    if (path.empty()) {
        err << "brimful-sim: save --show needs --save PATH\n";
        return 2;
    }
    return SaveInspector::Show(path, out, err);
}

} // namespace brimful
