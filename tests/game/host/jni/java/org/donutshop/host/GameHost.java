package org.donutshop.host;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the host application's helper class: it records every call the game makes.
public final class GameHost {
    private static final List<String> calls = new ArrayList<>();
    private static String language = "2";
    private static String picturePath = "";

    private GameHost() {}

    public static void onExit() { calls.add("onExit ()V"); }
    public static void showCommon() { calls.add("showCommon ()V"); }
    public static void onCommon() { calls.add("onCommon ()V"); }
    public static void onAllInit() { calls.add("onAllInit ()V"); }
    public static void savePrintScreen() { calls.add("savePrintScreen ()V"); }
    public static void sendEmailPrintScreen() { calls.add("sendEmailPrintScreen ()V"); }

    public static String getLanguage() {
        calls.add("getLanguage ()Ljava/lang/String;");
        return language;
    }

    public static String getSDPictures() {
        calls.add("getSDPictures ()Ljava/lang/String;");
        return picturePath;
    }

    public static void onApp(String link) { calls.add("onApp (Ljava/lang/String;)V " + link); }
    public static void onDownApp(String link) {
        calls.add("onDownApp (Ljava/lang/String;)V " + link);
    }

    // Test controls, called from the native test through JNI.
    public static void setLanguageAnswer(String answer) { language = answer; }
    public static void setPicturePath(String path) { picturePath = path; }
    public static String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }
    public static void loadLibrary(String path) { System.load(path); }
    // The host reporting the installed apps, the way the real host does it.
    public static void reportInstalledApps(String list) { APPListManager.setAppList(list); }
}
