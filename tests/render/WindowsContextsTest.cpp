// The Windows module's contexts as the host meets them, through EffectMain: hidden windows of
// classes numbered from 0 in this process (a program of its own, so that nothing else has made a
// class before), the host's current WGL context put back after global set-up, renders and
// set-down, render threads with contexts of their own, and what set-down and the next set-up
// release.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "RenderFixture.h"

namespace render_test {
namespace {

const std::string kClassPrefix = "AESDK_OpenGL_Lumispan_Win_Class";

std::string ClassName(int suffix) { return kClassPrefix + std::to_string(suffix); }

bool ClassRegistered(const std::string& name) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExA(GetModuleHandleA(nullptr), name.c_str(), &info) != 0;
}

// The effect's windows on this thread: class name and title of each, in class-name order.
std::vector<std::string> EffectWindowsOfThisThread() {
    std::vector<std::string> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            char name[256] = {};
            char title[256] = {};
            GetClassNameA(window, name, sizeof(name));
            GetWindowTextA(window, title, sizeof(title));
            if (std::string(name).rfind(kClassPrefix, 0) == 0) {
                reinterpret_cast<std::vector<std::string>*>(param)->push_back(
                    std::string(name) + " \"" + title + "\"" + (IsWindowVisible(window) ? " visible" : ""));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::sort(found.begin(), found.end());
    return found;
}

std::string Window(int suffix) { return ClassName(suffix) + " \"OpenGL-using FBOs in AE\""; }

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

// The host's own OpenGL context on a window of its own, current on the test's thread.
class HostContext {
public:
    HostContext() {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "LumispanTestHost";
        RegisterClassExA(&windowClass);
        mWindow = CreateWindowExA(0, "LumispanTestHost", "host", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        mDC = GetDC(mWindow);
        PIXELFORMATDESCRIPTOR format{};
        format.nSize = sizeof(format);
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 24;
        SetPixelFormat(mDC, ChoosePixelFormat(mDC, &format), &format);
        mContext = wglCreateContext(mDC);
    }
    ~HostContext() {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(mContext);
        ReleaseDC(mWindow, mDC);
        DestroyWindow(mWindow);
        UnregisterClassA("LumispanTestHost", GetModuleHandleA(nullptr));
    }
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    bool MakeCurrent() const { return mContext != nullptr && wglMakeCurrent(mDC, mContext); }
    HDC DC() const { return mDC; }
    HGLRC Context() const { return mContext; }

private:
    HWND mWindow = nullptr;
    HDC mDC = nullptr;
    HGLRC mContext = nullptr;
};

class WindowsContextsTest : public HostTest {
protected:
    std::unique_ptr<lumispan::host::Module> module;
};

lumispan::host::OwnedFrame SmallFrame(int) {
    lumispan::host::OwnedFrame frame;
    frame.input = std::make_unique<World>(8, 16, 8);
    FillTestImage(*frame.input);
    frame.output = std::make_unique<World>(8, 16, 8);
    return frame;
}

TEST_F(WindowsContextsTest, ClassesCountFrom0AndTheHostsContextIsPutBack) {
    std::string error;
    module = lumispan::host::Module::Load(host, LUMISPAN_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    HostContext hostContext;
    ASSERT_TRUE(hostContext.MakeCurrent());
    const auto expectHostContext = [&](const char* after) {
        EXPECT_EQ(wglGetCurrentContext(), hostContext.Context()) << after;
        EXPECT_EQ(wglGetCurrentDC(), hostContext.DC()) << after;
    };

    // Global set-up: the root's hidden window on the set-up thread, of class 0.
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    expectHostContext("global set-up");
    EXPECT_EQ(EffectWindowsOfThisThread(), (std::vector<std::string>{Window(0)}));

    // A render on this thread starts its render context: class 1.
    {
        Instance instance(*module, 16, 8);
        ASSERT_EQ(instance.SequenceSetup(), PF_Err_NONE);
        ASSERT_EQ(instance.ParamsSetup(), PF_Err_NONE);
        lumispan::host::OwnedFrame frame = SmallFrame(0);
        EXPECT_EQ(instance.SmartRender(frame.View()), PF_Err_NONE);
        expectHostContext("render");
        EXPECT_EQ(EffectWindowsOfThisThread(), (std::vector<std::string>{Window(0), Window(1)}));

        // Two host threads at once: one render context each, classes 2 and 3, whose windows end
        // with the threads.
        for (const auto& thread : lumispan::host::RenderOnThreads(instance, 2, 2, SmallFrame)) {
            EXPECT_EQ(thread.results, (std::vector<PF_Err>{PF_Err_NONE, PF_Err_NONE}));
        }
        EXPECT_TRUE(ClassRegistered(ClassName(2)));
        EXPECT_TRUE(ClassRegistered(ClassName(3)));
        EXPECT_FALSE(ClassRegistered(ClassName(4)));
        EXPECT_EQ(instance.SequenceSetdown(), PF_Err_NONE);
    }

    // Global set-down: the teardown thread deletes every context and unregisters the classes
    // whose windows have gone; this thread's two windows are asked to close, and go when it
    // dispatches its messages.
    ASSERT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    expectHostContext("global set-down");
    EXPECT_FALSE(ClassRegistered(ClassName(2)));
    EXPECT_FALSE(ClassRegistered(ClassName(3)));
    EXPECT_EQ(EffectWindowsOfThisThread(), (std::vector<std::string>{Window(0), Window(1)}));
    PumpMessages();
    EXPECT_EQ(EffectWindowsOfThisThread(), std::vector<std::string>{});

    // A new global set-up, with no context current: the next suffix (none is reused), the classes
    // of the closed windows unregistered, and still no context current afterwards.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(EffectWindowsOfThisThread(), (std::vector<std::string>{Window(4)}));
    EXPECT_FALSE(ClassRegistered(ClassName(0)));
    EXPECT_FALSE(ClassRegistered(ClassName(1)));
    ASSERT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    PumpMessages();
}

}  // namespace
}  // namespace render_test
