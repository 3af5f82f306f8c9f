// A tiny in-process server for the loader tests: one class whose factory
// makes objects that only know IUnknown.
#include "platform/com/tests/testinprocclass.h"
#include "platform/com/unknwn.h"

#include <atomic>

namespace {

// An object starts with one reference, its creator's, and the Release that brings the count to
// zero deletes it.
class Object final : public IUnknown {
public:
    HRESULT QueryInterface(const IID *iid, void **out) override
    {
        *out = nullptr;
        if (!(*iid == IID_IUnknown))
            return E_NOINTERFACE;
        AddRef();
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override
    {
        const ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

private:
    std::atomic<ULONG> m_count{1};
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID *iid, void **out) override
    {
        *out = nullptr;
        if (!(*iid == IID_IUnknown) && !(*iid == IID_IClassFactory))
            return E_NOINTERFACE;
        AddRef();
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override
    {
        const ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT CreateInstance(IUnknown *outer, const IID *iid, void **out) override
    {
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new object holds one reference; QueryInterface adds the caller's on success, and the
        // Release below drops the creator's, so on success the caller holds the only one and on
        // failure the object is deleted.
        auto *object = new Object;
        const HRESULT result = object->QueryInterface(iid, out);
        object->Release();
        return result;
    }
    HRESULT LockServer(int) override { return S_OK; }

private:
    // Starts at zero: the QueryInterface in DllGetClassObject gives the caller its one reference,
    // and a factory it refused is deleted directly instead of released.
    std::atomic<ULONG> m_count{0};
};

} // namespace

// Default visibility exports the entry point so that the loader can find it by name.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID *clsid,
                                                                            const IID *iid, void **out)
{
    *out = nullptr;
    // Any other class is refused, with the output left null.
    if (!(*clsid == kTestClass))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto *factory = new Factory;
    const HRESULT result = factory->QueryInterface(iid, out);
    if (FAILED(result))
        delete factory;
    return result;
}
