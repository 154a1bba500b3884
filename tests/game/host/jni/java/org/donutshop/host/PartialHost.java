package org.donutshop.host;

// A host helper class that lacks most methods, and whose getLanguage has the wrong signature.
public final class PartialHost {
    private static int exits = 0;

    private PartialHost() {}

    public static void onExit() { exits++; }
    public static int getLanguage() { return 3; }
    public static int exitCount() { return exits; }
}
