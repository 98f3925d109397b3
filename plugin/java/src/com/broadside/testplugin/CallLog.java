package com.broadside.testplugin;

import com.broadside.bridge.NativeMessages;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Records every call of the stand-in plugin classes and answers what a test scripted. The C++ twin
 * of this class (tests/support/java/InProcessTestPlugin) keeps the same rules and the same JSON.
 */
public final class CallLog {
    /** Where a scripted message goes when the call names no object. */
    public static final String DEFAULT_OBJECT = "QuorEvents";

    private static final Object LOCK = new Object();
    private static final StringBuilder CALLS = new StringBuilder();
    private static final Map<String, String> RESULTS = new HashMap<>();
    private static final Map<String, String> THROWS = new HashMap<>();
    private static final Map<String, List<String[]>> MESSAGES = new HashMap<>();
    private static final List<Thread> THREADS = new ArrayList<>();

    private CallLog() {}

    /** One recorded argument, already as JSON. */
    public static final class Arg {
        final String json;

        Arg(String json) {
            this.json = json;
        }
    }

    public static Arg str(String value) {
        return value == null ? new Arg("{\"type\":\"null\",\"value\":\"null\"}")
                             : new Arg("{\"type\":\"java.lang.String\",\"value\":" + quote(value) + "}");
    }

    public static Arg bool(boolean value) {
        return new Arg("{\"type\":\"boolean\",\"value\":\"" + value + "\"}");
    }

    public static Arg integer(int value) {
        return new Arg("{\"type\":\"int\",\"value\":\"" + value + "\"}");
    }

    public static Arg map(HashMap<?, ?> map) {
        if (map == null) return str(null);
        StringBuilder b = new StringBuilder("{\"type\":\"java.util.HashMap\",\"entries\":[");
        boolean first = true;
        for (Map.Entry<?, ?> e : map.entrySet()) {
            if (!first) b.append(',');
            first = false;
            b.append('[').append(quote(String.valueOf(e.getKey()))).append(',')
                    .append(quote(String.valueOf(e.getValue()))).append(']');
        }
        return new Arg(b.append("]}").toString());
    }

    /**
     * Records the call, sends the messages scripted for the method to {@code object} (null: the
     * default object), throws the scripted exception, else answers the scripted result text (null
     * when none is scripted).
     */
    public static String call(String cls, String method, String object, Arg... args) {
        List<String[]> replies = new ArrayList<>();
        String thrown;
        String result;
        synchronized (LOCK) {
            if (CALLS.length() > 0) CALLS.append(',');
            CALLS.append("{\"class\":").append(quote(cls)).append(",\"method\":").append(quote(method))
                    .append(",\"args\":[");
            for (int i = 0; i < args.length; ++i) {
                if (i > 0) CALLS.append(',');
                CALLS.append(args[i].json);
            }
            CALLS.append("]}");
            List<String[]> scripted = MESSAGES.get(method);
            if (scripted != null) replies.addAll(scripted);
            thrown = THROWS.get(cls + "#" + method);
            result = RESULTS.get(cls + "#" + method);
        }
        String target = object != null ? object : DEFAULT_OBJECT;
        for (String[] reply : replies) NativeMessages.send(target, reply[0], reply[1]);
        if (thrown != null) throw new IllegalStateException(thrown);
        return result;
    }

    public static void callVoid(String cls, String method, String object, Arg... args) {
        call(cls, method, object, args);
    }

    public static boolean callBoolean(String cls, String method, String object, Arg... args) {
        String r = call(cls, method, object, args);
        return r != null && Boolean.parseBoolean(r);
    }

    public static int callInt(String cls, String method, String object, Arg... args) {
        String r = call(cls, method, object, args);
        return r == null ? 0 : Integer.parseInt(r);
    }

    public static String callString(String cls, String method, String object, Arg... args) {
        String r = call(cls, method, object, args);
        return r == null ? "" : r;
    }

    /** The calls recorded since the last take, as a JSON array. */
    public static String take() {
        synchronized (LOCK) {
            String out = "[" + CALLS + "]";
            CALLS.setLength(0);
            return out;
        }
    }

    public static void scriptResult(String cls, String method, String valueText) {
        synchronized (LOCK) {
            RESULTS.put(cls + "#" + method, valueText);
        }
    }

    public static void scriptThrow(String cls, String method, String message) {
        synchronized (LOCK) {
            THROWS.put(cls + "#" + method, message);
        }
    }

    public static void scriptMessage(String method, String handler, String argument) {
        synchronized (LOCK) {
            MESSAGES.computeIfAbsent(method, k -> new ArrayList<>()).add(new String[] {handler, argument});
        }
    }

    public static void reset() {
        awaitPosted();
        synchronized (LOCK) {
            CALLS.setLength(0);
            RESULTS.clear();
            THROWS.clear();
            MESSAGES.clear();
        }
    }

    /** Starts a thread that sends {@code count} messages (object, handler, prefix + i) in order. */
    public static void postFromThread(String object, String handler, String argumentPrefix, int count) {
        Thread t = new Thread(() -> {
            for (int i = 0; i < count; ++i) NativeMessages.send(object, handler, argumentPrefix + i);
        }, "plugin-poster");
        t.setDaemon(true);
        synchronized (LOCK) {
            THREADS.add(t);
        }
        t.start();
    }

    /** Waits until every thread started by postFromThread has ended. */
    public static void awaitPosted() {
        List<Thread> threads;
        synchronized (LOCK) {
            threads = new ArrayList<>(THREADS);
            THREADS.clear();
        }
        for (Thread t : threads) {
            boolean interrupted = false;
            while (true) {
                try {
                    t.join();
                    break;
                } catch (InterruptedException e) {
                    interrupted = true;
                }
            }
            if (interrupted) Thread.currentThread().interrupt();
        }
    }

    static String quote(String s) {
        StringBuilder b = new StringBuilder(s.length() + 2).append('"');
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c == '"' || c == '\\') {
                b.append('\\').append(c);
            } else if (c < 0x20) {
                b.append(String.format("\\u%04x", (int) c));
            } else {
                b.append(c);
            }
        }
        return b.append('"').toString();
    }
}
