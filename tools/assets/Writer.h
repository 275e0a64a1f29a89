#pragma once

#include <string>
#include <vector>

// Writes the files of the data tree below one output folder and remembers every
// name it wrote, so that the run can be checked against the manifest.
class CWriter
{
public:
    explicit CWriter(const std::string& strRoot);

    // Writes bytes to the data name (a "/" separated path below the root),
    // creating folders on the way; 1 on success.
    int WriteFile(const std::string& strName, const void* pData, size_t nSize);
    int WriteFile(const std::string& strName, const std::vector<unsigned char>& data)
    {
        return WriteFile(strName, data.data(), data.size());
    }
    // Writes text with every line end turned into CR LF.
    int WriteTextCrLf(const std::string& strName, const std::string& strText);
    // Writes text unchanged.
    int WriteText(const std::string& strName, const std::string& strText);

    // Where a data name lands: the game's data files ("Data/..." and
    // "data/...") below the folder that is packed into the archive, the
    // files of the game directory itself at the root.
    std::string PathOf(const std::string& strName) const;

    const std::vector<std::string>& GetWritten() const { return m_Written; }
    const std::string& GetRoot() const { return m_strRoot; }
    int GetErrors() const { return m_nErrors; }

    // Takes over what another writer of the same folder wrote and its errors.
    void Absorb(const CWriter& other);

    static int StaticMakeDirs(const std::string& strPath);

private:
    std::string m_strRoot;
    std::vector<std::string> m_Written;
    int m_nErrors;
};

// Every line end of the text as CR LF (bare LF and CR LF in the input alike).
std::string ToCrLf(const std::string& strText);
