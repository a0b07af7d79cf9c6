package org.brisolane;

import java.util.ArrayList;
import java.util.List;

/** Every call the game made into a Java host, with its arguments and the thread it came on. */
public final class HostLog {
    private HostLog() {}

    /** One call: the method, its arguments as text, and the calling thread's name. */
    public record Call(String method, List<String> args, String thread) {
        @Override
        public String toString() {
            return method + args + " on " + thread;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    public static synchronized void record(String method, Object... args) {
        List<String> text = new ArrayList<>();
        for (Object arg : args) {
            text.add(String.valueOf(arg));
        }
        calls.add(new Call(method, text, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }
}
