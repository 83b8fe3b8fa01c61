#include "window/window_layers.h"

namespace tavrel {

std::size_t WindowLayers::RunLayer() const {
    for (std::size_t i = 1; i < layers_.size(); ++i) {
        if (layers_[i].state == WindowState::Running || layers_[i].state == WindowState::LastPacketOut) return i;
    }
    return 0;
}

WindowState WindowLayers::RunState() const {
    const std::size_t layer = RunLayer();
    return layer != 0 ? layers_[layer].state : WindowState::Idle;
}

void WindowLayers::LastPacketBegan() {
    if (const std::size_t layer = RunLayer(); layer != 0) layers_[layer].state = WindowState::LastPacketOut;
}

void WindowLayers::RunEnded() {
    const std::size_t layer = RunLayer();
    if (layer == 0) return;
    for (std::size_t above = layer + 1; above < layers_.size(); ++above) layers_[above].holds = false;
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(layer));
}

}  // namespace tavrel
