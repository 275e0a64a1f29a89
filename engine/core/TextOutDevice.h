#pragma once

#include "engine/Export.h"

// The one sink for every message of the system. A sink filters by severity and
// hands accepted text to Serialize untouched: no prefix, time stamp or line
// end is ever added, messages carry their own "\n".
class ENGINE_API CTextOutDevice
{
public:
    // Smaller is more severe. Only the low 16 bits of a format value are
    // filtered; the full value reaches Serialize.
    enum FORMAT : unsigned int
    {
        FORMAT_ERROR = 2,
        FORMAT_WARNING = 3,
        FORMAT_INFO = 5,
        FORMAT_DEFAULT = 7,
        FORMAT_HIDDEN = 9, // never delivered, whatever the level
    };

    CTextOutDevice() : m_nLevel(FORMAT_DEFAULT) {}
    virtual ~CTextOutDevice();
    virtual void Serialize(FORMAT eFormat, const char* pszText) = 0;

    void Log(FORMAT eFormat, const char* pszText);
    void Log(const char* pszText);
    // Formatted text is cut at 1023 characters.
    void Logf(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void Logf(FORMAT eFormat, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));

    unsigned int GetLevel() const { return m_nLevel; }
    void SetLevel(FORMAT eLevel) { m_nLevel = eLevel; }

protected:
    unsigned int m_nLevel;
};

// Appends every message to a file, opening and closing it each time so that a
// message is on disk before the next line of the program runs.
class ENGINE_API CTextOutDeviceFile : public CTextOutDevice
{
public:
    CTextOutDeviceFile();
    explicit CTextOutDeviceFile(const char* pszFileName);
    ~CTextOutDeviceFile() override;

    // Creates or truncates the file; the name is kept even when that fails.
    int Init(const char* pszFileName);
    void Serialize(FORMAT eFormat, const char* pszText) override;
    const char* GetFileName() const { return m_pszFileName; }

private:
    char* m_pszFileName;
};

// Discards everything.
class ENGINE_API CTextOutDeviceNull : public CTextOutDevice
{
public:
    void Serialize(FORMAT, const char*) override {}
};
