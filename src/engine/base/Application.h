#pragma once
// The game's application object. The backend (or the headless driver) calls these.
namespace engine {

class Application {
public:
    Application();  // becomes the instance
    virtual ~Application();
    static Application* getInstance();

    // Before the window exists (surface attributes).
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
