// The program entry: the kids flag from the command line, the one game object
// through the class registry, one run, and the run's code as the exit code.

#include "engine/app/Desktop.h"
#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "game/shell/Entry.h"
#include "game/shell/Hogathlon.h"

#include <new>

int main(int argc, char** argv)
{
    int bKids = HasKidsOption(argc, argv);
    CObject* pMemory = CObject::StaticAllocObject(CHogathlon::StaticGetClass());
    if (pMemory == nullptr)
    {
        // NOTE: the loop never runs without a game object to drive it.
        CDesktop::StaticMessageBox("Not enough memory to start the game.", "Trotters",
                                   CDesktop::ICON_STOP);
        return 1;
    }
    CHogathlon* pGame = ::new (pMemory) CHogathlon(bKids);
    int nCode = RunGame(pGame, pGame->GetLog());
    delete pGame;
    return nCode;
}
