#pragma once

#include <string>

class CWriter;

// The parts of the data tree, one generator per kind of content. Each returns
// 1 when every file it owns was written.
int GenerateTexts(CWriter& writer, const std::string& strSourceDir);
int GenerateConfig(CWriter& writer);
int GenerateFonts(CWriter& writer);
int GenerateSounds(CWriter& writer);
int GenerateStadium(CWriter& writer);
int GenerateRunAnimations(CWriter& writer);
int GenerateSceneAnimations(CWriter& writer);
int GenerateScreens(CWriter& writer);
int GenerateDisplay(CWriter& writer);
int GenerateCeremony(CWriter& writer);
// The desktop's icons of the game, outside the archive.
int GenerateIcons(CWriter& writer);

// PNG sheets of every sprite and mock-ups of the screens.
int WritePreview(const std::string& strDir);
