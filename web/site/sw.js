// The offline copy: the app shell is cached on install and served from the cache first, so the
// game plays without a network after the first visit. The build writes the version (a hash of the
// files) and the file list; a new build installs beside the old copy and then replaces it.
"use strict";
const VERSION = "@VERSION@";
const SHELL = @SHELL@;
const CACHE = "brimful-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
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
    cache.match(request, {ignoreSearch: true}).then((hit) => {
      if (hit) return hit;
      return fetch(request).then((response) => {
        const path = new URL(request.url).pathname.split("/").pop() || "./";
        if (response.ok && SHELL.includes(path)) cache.put(request, response.clone());
        return response;
      });
    })));
});
