package org.donutshop.host;

// The host's class whose native method the game's library implements.
public final class APPListManager {
    private APPListManager() {}

    public static native void setAppList(String list);
}
