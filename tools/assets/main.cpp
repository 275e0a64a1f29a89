// assets: writes the complete data tree of the game.
//
//   assets [--source DIR] OUTDIR        the data tree into OUTDIR
//   assets [--source DIR] --preview DIR PNG sheets and screen mock-ups into DIR
//
// DIR after --source is the folder of the hand-written texts (the data/ folder
// of the source tree). Every run writes the same bytes.
#include "Generators.h"
#include "Manifest.h"
#include "Writer.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace
{
int Usage()
{
    fprintf(stderr, "usage: assets [--source DIR] OUTDIR\n"
                    "       assets [--source DIR] --preview DIR\n");
    return 2;
}

// Every name the game loads must have been written; the pictures the sprites
// and fonts name come on top of these.
int CheckManifest(const CWriter& writer)
{
    std::set<std::string> written(writer.GetWritten().begin(), writer.GetWritten().end());
    int nMissing = 0;
    for (int i = 0; i < g_nManifestCount; ++i)
    {
        if (!written.count(g_apszManifest[i]))
        {
            fprintf(stderr, "assets: missing %s\n", g_apszManifest[i]);
            ++nMissing;
        }
    }
    return nMissing == 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::string strSource = "data";
    std::string strOut;
    std::string strPreview;
    for (int i = 1; i < argc; ++i)
    {
        if (!strcmp(argv[i], "--source") && i + 1 < argc)
            strSource = argv[++i];
        else if (!strcmp(argv[i], "--preview") && i + 1 < argc)
            strPreview = argv[++i];
        else if (argv[i][0] == '-')
            return Usage();
        else if (strOut.empty())
            strOut = argv[i];
        else
            return Usage();
    }
    if (strOut.empty() && strPreview.empty())
        return Usage();
    if (strOut.empty())
        strOut = strPreview + "/data";
    if (!CWriter::StaticMakeDirs(strOut))
    {
        fprintf(stderr, "assets: cannot create %s\n", strOut.c_str());
        return 1;
    }

    CWriter writer(strOut);
    // The sounds take as long as all the pictures: they are made on a second
    // thread with a writer of their own (every file is its own, every sound
    // seeded, so the bytes do not depend on the order).
    CWriter soundWriter(strOut);
    int bSoundsOk = 0;
    std::thread sounds([&soundWriter, &bSoundsOk]() { bSoundsOk = GenerateSounds(soundWriter); });
    int bOk = 1;
    bOk &= GenerateTexts(writer, strSource);
    bOk &= GenerateConfig(writer);
    bOk &= GenerateFonts(writer);
    bOk &= GenerateStadium(writer);
    bOk &= GenerateRunAnimations(writer);
    bOk &= GenerateSceneAnimations(writer);
    bOk &= GenerateScreens(writer);
    bOk &= GenerateDisplay(writer);
    bOk &= GenerateCeremony(writer);
    sounds.join();
    bOk &= bSoundsOk;
    writer.Absorb(soundWriter);
    bOk &= GenerateIcons(writer);
    bOk &= CheckManifest(writer);
    if (!strPreview.empty())
        bOk &= WritePreview(strPreview);
    if (!bOk || writer.GetErrors())
    {
        fprintf(stderr, "assets: the data tree is incomplete\n");
        return 1;
    }
    return 0;
}
