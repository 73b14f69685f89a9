// The offline copy: the files of the page are kept on install and served from there first, so the
// game plays without a network after the first visit. The worker is registered once the game plays,
// when the page has downloaded those files: their hashed names may be kept for good, so the browser's
// own cache gives them to the install without downloading them again, and the other few are only
// checked (304). The build writes the version (a hash of the files) and the file list. A new build
// installs beside the old copy and waits: the page announces it and lets it take over when a level
// is next set up.
"use strict";
const VERSION = "@VERSION@";
const SHELL = @SHELL@;
const CACHE = "brimful-" + VERSION;

// Names of the same page: kept from the one download rather than fetched again.
const SAME_AS = {"index.html": "./"};

self.addEventListener("install", (event) => {
  const keep = (cache) => {
    const aliases = Object.keys(SAME_AS).filter((name) => SHELL.includes(name));
    return cache.addAll(SHELL.filter((name) => !aliases.includes(name)))
      .then(() => Promise.all(aliases.map((name) => cache.match(SAME_AS[name]).then((page) => cache.put(name, page)))));
  };
  event.waitUntil(caches.open(CACHE).then(keep).then(() => {
    // The first copy has nothing to replace; a new one waits for the page's word.
    if (!self.registration.active) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("brimful-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
