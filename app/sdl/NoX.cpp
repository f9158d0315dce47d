// Where the window is not on X (the Windows build): nothing of the X
// connection to look after, and the picture enlarged into SDL's window
// surface, as under any other display server.
#include "app/sdl/XDisplay.h"
#include "app/sdl/XScreen.h"

void* XDisplayOf(SDL_Window*) { return nullptr; }
void EndOnLostXConnection(const char*) {}
void SayLastWordsOnLostXConnection(void (*)(void*), void*) {}
void ForgiveGoneWindows(SDL_Window*) {}
void HoldKeymapChanges(void*) {}
void HoldConfigureNotices(void*) {}
bool ReleaseHeldNotices(void*) { return false; }
void SetOldTitle(SDL_Window*, const char*) {}
bool LeaveMaximized(SDL_Window*) { return false; }

// Never opened, so never used.
struct XScreen::Link {};
XScreen::XScreen(std::unique_ptr<Link> link) : link_(std::move(link)) {}
XScreen::~XScreen() = default;
std::unique_ptr<XScreen> XScreen::Open(SDL_Window*, int32_t, int32_t, int32_t) { return nullptr; }
uint32_t* XScreen::Memory(int32_t) { return nullptr; }
void XScreen::Show(int32_t, std::span<const ScreenPart>, bool, int32_t, int32_t) {}
