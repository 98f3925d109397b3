package com.kelvo.analytics;

import static com.broadside.testplugin.CallLog.integer;
import static com.broadside.testplugin.CallLog.map;
import static com.broadside.testplugin.CallLog.str;

import com.broadside.testplugin.CallLog;
import java.util.HashMap;

/** Stand-in for the Android analytics plugin: records each call (see CallLog). */
public final class EventGenerator {
    private static final String CLASS = "com.kelvo.analytics.EventGenerator";

    private EventGenerator() {}

    public static void generateStartSceneEvent(int sceneId, String sceneName) {
        CallLog.callVoid(CLASS, "generateStartSceneEvent", null, integer(sceneId), str(sceneName));
    }

    public static void generateButtonClickEvent(String buttonName) {
        CallLog.callVoid(CLASS, "generateButtonClickEvent", null, str(buttonName));
    }

    public static void generateGameOverEvent(String mode) {
        CallLog.callVoid(CLASS, "generateGameOverEvent", null, str(mode));
    }

    public static void generateLootAppendEvent(String name, int volume) {
        CallLog.callVoid(CLASS, "generateLootAppendEvent", null, str(name), integer(volume));
    }

    public static void generateLootConsumeEvent(String name, String target, int volume) {
        CallLog.callVoid(CLASS, "generateLootConsumeEvent", null, str(name), str(target), integer(volume));
    }

    public static void generateStartLevelEvent(String name, String mode) {
        CallLog.callVoid(CLASS, "generateStartLevelEvent", null, str(name), str(mode));
    }

    public static void generateWinLevelEvent(String name, String mode) {
        CallLog.callVoid(CLASS, "generateWinLevelEvent", null, str(name), str(mode));
    }

    public static void generateLevelLoseEvent(String name, String mode) {
        CallLog.callVoid(CLASS, "generateLevelLoseEvent", null, str(name), str(mode));
    }

    public static void generateLogEvent(String logEventName) {
        CallLog.callVoid(CLASS, "generateLogEvent", null, str(logEventName));
    }

    public static void generateLogEvent(String logEventName, HashMap<String, String> data) {
        CallLog.callVoid(CLASS, "generateLogEvent", null, str(logEventName), map(data));
    }

    public static void generateLogTimedEvent(String timedEventName) {
        CallLog.callVoid(CLASS, "generateLogTimedEvent", null, str(timedEventName));
    }

    public static void generateLogTimedEvent(String timedEventName, HashMap<String, String> data) {
        CallLog.callVoid(CLASS, "generateLogTimedEvent", null, str(timedEventName), map(data));
    }

    public static void generateEndTimedEvent(String timedEventName) {
        CallLog.callVoid(CLASS, "generateEndTimedEvent", null, str(timedEventName));
    }

    public static void generateSetCustomData(HashMap<String, String> data) {
        CallLog.callVoid(CLASS, "generateSetCustomData", null, map(data));
    }
}
