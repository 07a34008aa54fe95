#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Keeps the last frame's commands for tests, headless runs and screenshots; draws nothing.
class HeadlessRenderer final : public Renderer {
public:
    void present(const DrawList& list, const FrameInfo& frame) override {
        mLast = list;
        mFrame = frame;
        ++mFrames;
    }
    void present(DrawList&& list, const FrameInfo& frame) override {
        mLast.commands.swap(list.commands);
        mFrame = frame;
        ++mFrames;
    }
    const DrawList& lastFrame() const { return mLast; }
    const FrameInfo& lastFrameInfo() const { return mFrame; }
    long framesPresented() const { return mFrames; }

private:
    DrawList mLast;
    FrameInfo mFrame;
    long mFrames = 0;
};

}  // namespace engine
