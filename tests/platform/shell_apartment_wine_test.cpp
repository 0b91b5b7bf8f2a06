// The shell's apartment: single-threaded, entered once, and left again.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "platform/handles.h"
#include "platform/shell_apartment.h"

namespace {

// CoInitializeEx's answer on a thread already in an apartment tells which kind.
HRESULT EnterAgain(DWORD model)
{
    const HRESULT result = CoInitializeEx(nullptr, model);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result;
}

DWORD WINAPI CheckOnFreshThread(void*)
{
    {
        ShellApartment apartment;
        if (EnterAgain(COINIT_APARTMENTTHREADED) != S_FALSE)
            return 1;  // not already in a single-threaded apartment
        if (EnterAgain(COINIT_MULTITHREADED) != RPC_E_CHANGED_MODE)
            return 2;
    }
    // Left on destruction: the thread may now choose any model.
    if (EnterAgain(COINIT_MULTITHREADED) != S_OK)
        return 3;
    return 0;
}

}  // namespace

TEST(ShellApartmentTest, IsSingleThreadedWhileHeldAndLeftAfter)
{
    UniqueHandle thread(CreateThread(nullptr, 0, CheckOnFreshThread, nullptr, 0, nullptr));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(thread.get(), 20000), WAIT_OBJECT_0);
    DWORD failedStep = 99;
    GetExitCodeThread(thread.get(), &failedStep);
    EXPECT_EQ(failedStep, 0u);
}
