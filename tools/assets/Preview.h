#pragma once

#include <string>

// The screens composed from the generated pictures, as the game draws them.
int WriteScreenMockups(const std::string& strDir);
int WriteContestMockups(const std::string& strDir);
int WriteMenuMockups(const std::string& strDir);
