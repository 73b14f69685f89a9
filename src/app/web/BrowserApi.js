// window.brimful: a read-only view of the running game for tests and support, over the C functions
// of BrowserApi.cpp. Values read live; before the game shows its first frame they read as empty.
(function () {
  "use strict";
  const keys = ["CurrentLevel", "Coins", "Stars", "HapticsStatus", "SoundStatus", "TotalScore", "MaxScore",
                "LeaderboardRank"];
  const outcomes = [null, "won", "lost"];
  // Runs inside the module's own scope (a post-js file): ccall, HEAPF64 and _malloc are its names.
  const call = function (name, returns, types, args) { return ccall(name, returns, types, args); };
  const ready = function () {
    return Module.brimfulFirstFrameMs !== undefined && call("brimful_ready", "number", [], []) === 1;
  };
  // Reads two doubles that a C function writes; null when it reports there is nothing to write.
  const point = function (name, types, args) {
    const out = _malloc(16);
    try {
      const ok = call(name, "number", types.concat(["number"]), args.concat([out]));
      if (!ok) return null;
      return {x: HEAPF64[out >> 3], y: HEAPF64[(out >> 3) + 1]};
    } finally {
      _free(out);
    }
  };
  const stored = function () {
    const values = {};
    for (const key of keys)
      values[key] = ready() && call("brimful_has_key", "number", ["string"], [key]) === 1
          ? call("brimful_stored_int", "number", ["string"], [key]) : null;
    return Object.freeze(values);
  };
  const api = {
    get ready() { return ready(); },
    get error() { return Module.brimfulError || null; },
    get firstFrameMs() { return Module.brimfulFirstFrameMs === undefined ? null : Module.brimfulFirstFrameMs; },
    // The store's values under the game's keys (null for a key not written yet).
    get stored() { return stored(); },
    // False once the store plays on from memory (storage refused or full); null before the game runs.
    get keepsProgress() { return ready() ? call("brimful_keeps_progress", "number", [], []) === 1 : null; },
    // Whether the player was told that progress cannot be kept on this device.
    get saveNoticeShown() { return ready() && call("brimful_save_notice_shown", "number", [], []) === 1; },
    // How many times the graphics were made again after the browser took the WebGL context away.
    get contextRestores() { return ready() ? call("brimful_context_restores", "number", [], []) : 0; },
    // Whether the glyphs came from the atlas the build packed (false: the page baked them at start).
    get glyphsCameBaked() { return ready() && call("brimful_glyphs_came_baked", "number", [], []) === 1; },
    // The stored level number while a level is being played; null before.
    get currentLevel() {
      const level = ready() ? call("brimful_current_level", "number", [], []) : 0;
      return level > 0 ? level : null;
    },
    // How many times a new level was set up since the page loaded.
    get levelChanges() { return ready() ? call("brimful_level_changes", "number", [], []) : 0; },
    // How many times a level was set up to be played since the page loaded: a new level or a restart.
    get levelStarts() { return ready() ? call("brimful_level_starts", "number", [], []) : 0; },
    // The outcome of the last decided level: {result: "won" | "lost", level, score, stars}, or null.
    get lastResult() {
      const outcome = ready() ? outcomes[call("brimful_last_outcome", "number", [], [])] : null;
      if (!outcome) return null;
      return Object.freeze({
        result: outcome,
        level: call("brimful_last_level", "number", [], []),
        score: call("brimful_last_score", "number", [], []),
        stars: call("brimful_last_stars", "number", [], [])
      });
    },
    // The audio output: {available, running (after the first touch), masterVolume (0 when the
    // sound switch is off)}.
    get audio() {
      if (!ready()) return null;
      return Object.freeze({available: call("brimful_audio_available_now", "number", [], []) === 1,
                            running: call("brimful_audio_running_now", "number", [], []) === 1,
                            masterVolume: call("brimful_master_volume", "number", [], [])});
    },
    // The first touch's beginnings and ends as the game saw them, oldest first (the last 32):
    // [{seq, phase: "began" | "ended" | "cancelled", x, y}] at world points; seq counts every
    // record since the page loaded.
    get touches() {
      if (!ready()) return [];
      const phases = {0: "began", 3: "ended", 4: "cancelled"};
      const records = [];
      const count = call("brimful_touch_record_count", "number", [], []);
      const first = call("brimful_touch_records_seen", "number", [], []) - count;
      const out = _malloc(16);
      try {
        for (let i = 0; i < count; ++i) {
          const phase = call("brimful_touch_record", "number", ["number", "number"], [i, out]);
          records.push(Object.freeze({seq: first + i, phase: phases[phase], x: HEAPF64[out >> 3], y: HEAPF64[(out >> 3) + 1]}));
        }
      } finally {
        _free(out);
      }
      return Object.freeze(records);
    },
    // The engine's clocks in seconds: {real (as the game counts it: a slow frame counts at most
    // 0.1 s, and 1/30 s after an engine update longer than 1/30 s), game (at the game's time scale)}. Input scripts are timed on the real one.
    get clock() {
      if (!ready()) return null;
      return Object.freeze({real: call("brimful_real_seconds", "number", [], []),
                            game: call("brimful_game_seconds", "number", [], [])});
    },
    get frames() { return ready() ? call("brimful_frames", "number", [], []) : 0; },
    get ballCount() { return ready() ? call("brimful_ball_count", "number", [], []) : 0; },
    get ballsInCannons() { return ready() ? call("brimful_balls_in_cannons", "number", [], []) : 0; },
    // The last frame's cost inside the game, in milliseconds.
    get frameCost() {
      if (!ready()) return null;
      return Object.freeze({update: call("brimful_update_ms", "number", [], []),
                            render: call("brimful_render_ms", "number", [], []),
                            quads: call("brimful_quads", "number", [], [])});
    },
    // A world point (the camera's units, y up) as a point of the page (CSS pixels, y down).
    worldToPage: function (x, y) {
      return ready() ? point("brimful_world_to_page", ["number", "number"], [x, y]) : null;
    },
    // The page point of the centre of the showing button that calls the operation, or null.
    buttonPosition: function (operation) {
      return ready() ? point("brimful_button_position", ["string"], [String(operation)]) : null;
    },
    // The interface elements that take a touch at a page point (node paths, topmost first): what
    // keeps a touch there from reaching the playfield.
    interfaceAt: function (x, y) {
      if (!ready()) return [];
      const block = call("brimful_interface_at", "number", ["number", "number"], [x, y]);
      try {
        return Object.freeze(UTF8ToString(block).split("\n").filter(function (line) { return line.length > 0; }));
      } finally {
        _free(block);
      }
    },
    // Every button the player can press and every text shown, with their CSS sizes:
    // {kind: "button", path, width, height} and {kind: "text", path, height}.
    interfaceSizes: function () {
      if (!ready()) return [];
      const block = call("brimful_interface_sizes", "number", [], []);
      try {
        return Object.freeze(UTF8ToString(block).split("\n").filter(function (line) { return line.length > 0; })
          .map(function (line) {
            const parts = line.split(" ");
            return parts[0] === "button"
              ? Object.freeze({kind: "button", width: Number(parts[1]), height: Number(parts[2]), path: parts.slice(3).join(" ")})
              : Object.freeze({kind: "text", height: Number(parts[1]), path: parts.slice(2).join(" ")});
          }));
      } finally {
        _free(block);
      }
    },
    // For measuring only: adds balls falling over the upper playfield; returns how many.
    spawnBalls: function (count) {
      return ready() ? call("brimful_spawn_balls", "number", ["number"], [count | 0]) : 0;
    }
  };
  Object.defineProperty(window, "brimful", {value: Object.freeze(api), writable: false, configurable: false,
                                           enumerable: true});
})();
