// See serverregistration.h. Every key is written and the store flushed
// before success is reported, so a caller never believes in an entry that
// did not reach the disk.
#include "serverregistration.h"

#include "conduit/ids.h"

#include "platform/com/guid.h"
#include "platform/registry/registry.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// The ProgID key under HKEY_CLASSES_ROOT, which gets CLSID and Build subkeys.
const char *const kProgId = "Keltra.COMPONENT.ZELT2";
// Compile date and time, written under the Build subkey so that a registration shows which build
// wrote it.
const char *const kBuildStamp = __DATE__ " " __TIME__;

// Closes a key on every path.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // Copying is deleted so that each key is closed exactly once.
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;
    // Hands RegCreateKeyEx the slot to fill; the destructor closes whatever ends up there.
    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Creates or opens the key, writes a string whose length includes its terminating NUL (size + 1),
// then flushes it. It returns false at the first step that fails, and OpenKey closes the key on
// every path.
bool writeText(const std::string &keyPath, const char *name, const std::string &text)
{
    OpenKey key;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), key.out()) != ERROR_SUCCESS)
        return false;
    return RegSetValueEx(key.get(), name, REG_SZ, text.c_str(), static_cast<uint32_t>(text.size() + 1)) ==
               ERROR_SUCCESS &&
           RegFlushKey(key.get()) == ERROR_SUCCESS;
}

// The class key path, "CLSID\\" followed by the class GUID as text.
std::string classKey()
{
    return "CLSID\\" + GuidToString(CLSID_Conduit);
}

} // namespace

HRESULT CServerRegistration::registerServer()
{
    // The module path must be known before any key is written; if it is not, nothing is
    // registered.
    char path[PATH_MAX];
    if (!modulePath(path, sizeof path))
        return E_UNEXPECTED;
    const std::string progId = kProgId;
    const std::string inproc = classKey() + "\\InprocServer32";
    // The && chain stops at the first failed write, so the keys after it are not attempted. Keys
    // already written stay in place, and the result is E_UNEXPECTED.
    bool written = writeText(progId + "\\CLSID", nullptr, GuidToString(CLSID_Conduit)) &&
                   writeText(progId + "\\Build", nullptr, kBuildStamp) && writeText(inproc, nullptr, path) &&
                   writeText(inproc, "ThreadingModel", "Both");
    return written ? S_OK : E_UNEXPECTED;
}

HRESULT CServerRegistration::unregisterServer()
{
    // Only failures on the two class keys are reported. InprocServer32 goes first, before its
    // parent; the ProgID deletes below ignore their results, so a ProgID that is already gone
    // still gives S_OK.
    if (RegDeleteKey(HKEY_CLASSES_ROOT, (classKey() + "\\InprocServer32").c_str()) != ERROR_SUCCESS ||
        RegDeleteKey(HKEY_CLASSES_ROOT, classKey().c_str()) != ERROR_SUCCESS)
        return E_UNEXPECTED;
    const std::string progId = kProgId;
    RegDeleteKey(HKEY_CLASSES_ROOT, (progId + "\\CLSID").c_str());
    RegDeleteKey(HKEY_CLASSES_ROOT, (progId + "\\Build").c_str());
    RegDeleteKey(HKEY_CLASSES_ROOT, kProgId);
    // The class folder registering made goes too, unless another class is still in it.
    RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID");
    return S_OK;
}

// dladdr on this function's own address finds the shared object that contains this code, and
// realpath turns it into an absolute path without symbolic links. It fails when the path plus its
// NUL does not fit in size.
bool CServerRegistration::modulePath(char *out, size_t size)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&CServerRegistration::modulePath), &info) || !info.dli_fname)
        return false;
    char *resolved = realpath(info.dli_fname, nullptr);
    if (!resolved)
        return false;
    bool fits = std::strlen(resolved) < size;
    if (fits)
        std::strcpy(out, resolved);
    std::free(resolved);
    return fits;
}
