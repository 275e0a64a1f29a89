// The program entry: the command line, the two folders of the run, the one
// game object through the class registry, one run, and the run's code as the
// exit code.

#include "engine/app/Desktop.h"
#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/Folders.h"
#include "game/shell/Entry.h"
#include "game/shell/GameFolders.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/Options.h"

#include <cstdio>
#include <new>
#include <string>

namespace
{
// Before the log exists a failure can only be told on the terminal and in a
// box for a player who started the game from the desktop's menu.
int FailStart(const std::string& sMessage)
{
    fprintf(stderr, "trotters: %s", sMessage.c_str());
    CDesktop::StaticMessageBox(sMessage.c_str(), "Trotters", CDesktop::ICON_STOP);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    GAMEOPTIONS options;
    if (!ParseGameOptions(argc, argv, &options))
    {
        fprintf(stderr, "trotters: %s needs a folder.\n\n%s", options.pszMissing, GameUsage());
        return 2;
    }
    if (options.bHelp)
    {
        fputs(GameUsage(), stdout);
        return 0;
    }
    if (options.pszUnknown)
        fprintf(stderr, "trotters: ignoring \"%s\" (see --help).\n", options.pszUnknown);

    GAMEFOLDERS folders;
    std::string sNotes, sError;
    if (!FindGameFolders(options, &folders, &sError) ||
        !PreparePlayerFolder(folders, &sNotes, &sError))
        return FailStart(sError);
    // The log opens with the game object, by its bare name: in the player's
    // folder.
    if (!CFolders::StaticEnter(folders.sUserDir.c_str()))
        return FailStart("The player's folder \"" + folders.sUserDir + "\" cannot be entered.\n");

    CObject* pMemory = CObject::StaticAllocObject(CHogathlon::StaticGetClass());
    if (pMemory == nullptr)
    {
        // NOTE: the loop never runs without a game object to drive it.
        CDesktop::StaticMessageBox("Not enough memory to start the game.", "Trotters",
                                   CDesktop::ICON_STOP);
        return 1;
    }
    CHogathlon* pGame = ::new (pMemory) CHogathlon(options.bKids);
    int nCode = RunGame(pGame, pGame->GetLog(), folders.sUserDir.c_str(), folders.sDataDir.c_str(),
                        sNotes.c_str());
    delete pGame;
    return nCode;
}
