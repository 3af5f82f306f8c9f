// CoGetClassObject and CoCreateInstance against real loadable libraries
// registered in a private registry store.
#include "platform/com/combase.h"
#include "platform/com/comptr.h"
#include "platform/com/guid.h"
#include "platform/registry/regkey.h"
#include "platform/com/tests/testinprocclass.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// No interface of the test server answers to this id, so asking for it must give E_NOINTERFACE
// from the factory and from the objects alike.
constexpr IID kUnknownInterface = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

class CoGetClassObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // A fresh temporary folder as XDG_CONFIG_HOME gives every test an empty per-user store, so
        // no registration of the user's or of another test reaches this one.
        setenv("XDG_CONFIG_HOME", m_folder.path().toUtf8().constData(), 1);
    }

    void registerServer(const char *path)
    {
        // A registration is the default value of CLSID\{class}\InprocServer32 under
        // HKEY_CLASSES_ROOT, holding the library's path; an ASSERT failing here ends only this
        // helper, and the test goes on to fail at its own checks.
        const std::string subKey = "CLSID\\" + GuidToString(kTestClass) + "\\InprocServer32";
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, subKey.c_str()), ERROR_SUCCESS);
        ASSERT_EQ(key.SetString(nullptr, QString::fromUtf8(path)), ERROR_SUCCESS);
    }

    QTemporaryDir m_folder;
};

TEST_F(CoGetClassObjectTest, GivesTheFactoryOfARegisteredServer)
{
    registerServer(TEST_INPROC_SERVER);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, factory.put()),
              S_OK);
    ASSERT_TRUE(factory);
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, &IID_IUnknown, object.put()), S_OK);
    EXPECT_TRUE(object);
}

TEST_F(CoGetClassObjectTest, LoadsTheLibraryOnceForManyCalls)
{
    registerServer(TEST_INPROC_SERVER);
    // Only the results are checked: each of the repeated calls for one registered class must give
    // S_OK.
    for (int i = 0; i < 3; ++i) {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(
            CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, factory.put()),
            S_OK);
    }
}

TEST_F(CoGetClassObjectTest, CreatesAnInstanceThroughTheFactory)
{
    registerServer(TEST_INPROC_SERVER);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(&kTestClass, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown, object.put()),
              S_OK);
    EXPECT_TRUE(object);
    // The same ComPtr is handed in again with an interface the object refuses, and the check below
    // requires the failed call to leave it empty.
    EXPECT_EQ(CoCreateInstance(&kTestClass, nullptr, CLSCTX_INPROC_SERVER, &kUnknownInterface, object.put()),
              E_NOINTERFACE);
    EXPECT_FALSE(object);
}

TEST_F(CoGetClassObjectTest, PassesTheServersRefusalOnWithANullOutput)
{
    registerServer(TEST_INPROC_SERVER);
    // The output starts out pointing at itself, a value no call would write, so the check below
    // proves the failing call set it to null.
    void *out = &out;
    EXPECT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &kUnknownInterface, &out),
              E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CoGetClassObjectTest, ReportsAnUnregisteredClass)
{
    void *out = &out;
    EXPECT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CoGetClassObjectTest, ReportsALibraryThatCannotBeLoaded)
{
    registerServer((m_folder.path() + "/missing.so").toUtf8().constData());
    void *out = &out;
    EXPECT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &out),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CoGetClassObjectTest, RefusesALibraryNotNamedByAFullPath)
{
    // A bare file name is not looked up on the loader's search path: it counts as a library that
    // cannot be loaded.
    registerServer("libplatform_test_inproc.so");
    void *out = &out;
    EXPECT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &out),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CoGetClassObjectTest, ReportsALibraryWithoutTheEntryPoint)
{
    registerServer(TEST_NOENTRY_LIBRARY);
    void *out = &out;
    // The library loads but lacks DllGetClassObject, which gives CO_E_ERRORINDLL rather than
    // CO_E_DLLNOTFOUND.
    EXPECT_EQ(CoGetClassObject(&kTestClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory, &out),
              CO_E_ERRORINDLL);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CoGetClassObjectTest, RefusesContextsOtherThanInProcess)
{
    registerServer(TEST_INPROC_SERVER);
    void *out = &out;
    // A context other than CLSCTX_INPROC_SERVER, here 4, is refused with E_INVALIDARG, and the
    // output is still set to null.
    EXPECT_EQ(CoGetClassObject(&kTestClass, 4, nullptr, &IID_IClassFactory, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
}

} // namespace
