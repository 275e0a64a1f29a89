#pragma once

// Plain file access on the host system. Names are relative to the current
// directory or absolute; "\\" is accepted as a separator beside "/".
//
// The game's data names come from a system whose file names ignore letter
// case, and they mix cases ("data/customize.cfg" beside "Data/Scripts").
// When a name does not exist as written, each of its parts is matched
// against the directory's entries without regard to ASCII case; when several
// entries match, the smallest in byte order wins, so the choice is the same
// on every run.
//
// A file opened for writing only is written atomically: the bytes go to a
// temporary file beside the target, which Plat_CloseFile flushes to the disk
// and renames over the target. Until then the target keeps its old content,
// and a write that failed, or a handle dropped with Plat_DiscardFile, leaves
// it untouched. Read-and-write handles change the file in place.

#include "engine/Export.h"

#include <cstddef>
#include <cstdint>

struct PlatformFile;

enum PLAT_FILEMODE
{
    PLAT_FILE_READ = 1,      // the file must exist
    PLAT_FILE_WRITE = 2,     // created or truncated, atomically at close
    PLAT_FILE_READWRITE = 3, // the file must exist; changed in place
};

// Null when the file cannot be opened.
ENGINE_API PlatformFile* Plat_OpenFile(const char* pszName, int nMode);
// Reads up to nBytes, fewer only at the end of the file; -1 on error.
ENGINE_API int64_t Plat_ReadFile(PlatformFile* pFile, void* pDest, size_t nBytes);
// Writes all of nBytes or fails with -1 (which also spoils an atomic write).
ENGINE_API int64_t Plat_WriteFile(PlatformFile* pFile, const void* pSource, size_t nBytes);
// nMethod 0 from the start, 1 from the current position, 2 from the end;
// returns the new position, or -1 when the target is negative or the move fails.
ENGINE_API int64_t Plat_SeekFile(PlatformFile* pFile, int64_t nDistance, int nMethod);
// The current size in bytes, -1 on error.
ENGINE_API int64_t Plat_GetFileSize(PlatformFile* pFile);
// Closes the file and frees the handle. An atomic write is committed here:
// returns 1 when the target now holds the new content, 0 when it kept the old.
ENGINE_API int Plat_CloseFile(PlatformFile* pFile);
// Closes the file without committing a pending atomic write.
ENGINE_API void Plat_DiscardFile(PlatformFile* pFile);

// The name as it exists on the disk: separators made "/", and every part that
// does not exist as written replaced by its case-insensitive match. Parts
// without a match are kept as written (so a new file can be created), except
// that bMustExist makes the call fail then. Returns 1, or 0 on failure or when
// the result does not fit.
ENGINE_API int Plat_ResolvePath(const char* pszName, int bMustExist, char* pszOut, size_t nOutSize);

// 1 when the name (its letter case resolved as Plat_OpenFile does) exists
// on the disk, as a file, a folder or anything else.
ENGINE_API int Plat_NameExists(const char* pszName);
// The first of the names "<prefix><now>[-N]<suffix>" that nothing on the disk
// has yet, "now" being the local time in pszTimeFormat (strftime's; "" for
// none) and N counting 2, 3, ... up to nMaxNumber: files made in the same
// moment never take each other's name. 1 with the name in pszOut; 0 when every
// number is taken or the name does not fit.
ENGINE_API int Plat_FindFreeDatedName(const char* pszPrefix, const char* pszTimeFormat,
                                      const char* pszSuffix, int nMaxNumber, char* pszOut,
                                      size_t nOutSize);
// Renames a file that cannot be used to "<name>.bad-<YYYY-MM-DD>" (with "-2",
// "-3", ... when that exists already), so that nothing writes over it; the
// new name goes to pszOut. 1 on success.
ENGINE_API int Plat_SetFileAside(const char* pszName, char* pszOut, size_t nOutSize);
// Removes the temporaries that atomic writes of pszTarget left behind when
// their process was killed: those of processes that no longer exist. Returns
// how many were removed.
ENGINE_API int Plat_RemoveStaleTempFiles(const char* pszTarget);
