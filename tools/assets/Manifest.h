#pragma once

// Every file name of the data tree that the game program and its contests load
// by name. The pictures and font pictures these files name come on top.
extern const char* const g_apszManifest[];
extern const int g_nManifestCount;
