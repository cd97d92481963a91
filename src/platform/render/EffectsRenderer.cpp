#include "platform/render/EffectsRenderer.h"

namespace Platform {

struct EffectsRenderer::Impl {
    const Gl& gl;
};

std::unique_ptr<EffectsRenderer> EffectsRenderer::Create(const Gl& gl, std::string&) {
    return std::unique_ptr<EffectsRenderer>(new EffectsRenderer(std::make_unique<Impl>(Impl{gl})));
}

EffectsRenderer::EffectsRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
EffectsRenderer::~EffectsRenderer() = default;

void EffectsRenderer::DrawWorldEffects(const FrameContext&, const FrameItems&) {}
void EffectsRenderer::DrawScreenEffects(const FrameContext&, const FrameItems&) {}

}  // namespace Platform
