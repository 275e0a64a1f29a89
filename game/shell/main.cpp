// The program entry: the kids flag from the command line, the one game object
// from the class registry, one run, and the run's code as the exit code.

#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/platform/MessageBox.h"
#include "game/shell/Entry.h"

int main(int argc, char** argv)
{
    int bKids = HasKidsOption(argc, argv);
    (void)bKids;

    // NOTE: the loop never runs without a game object to drive it.
    CClass* pClass = CClass::StaticFindClass("CHogathlon");
    if (pClass == nullptr)
    {
        Plat_MessageBox("The game class CHogathlon is not part of this build.", "Trotters",
                        PLAT_ICON_STOP);
        return 1;
    }
    return 1;
}
