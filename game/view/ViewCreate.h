#pragma once

// The create → init (which runs onRun) → autorelease idiom of every view, for a view's own
// static create(): `return initView(new HomeView());`. Null when initialisation fails.
template <typename T>
T* initView(T* view) {
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}
