// Steps one written world (tools/box2d-reference's text, as the crowd benchmark writes it) with Box2D
// 3 (box2d3-wasm) and with Rapier (@dimforge/rapier2d-compat), both WebAssembly from npm, in this
// node, and prints the mean step of each: scripts/web-physics-bench sets them beside the game's own
// Box2D stepping the same world.
// Usage: node physics-bench.js --world FILE [--frames F] [--warmup W]
// Each engine is given the world's bodies (type, place, angle, speeds, damping, gravity scale,
// bullet, fixed rotation, sleep) and fixtures (friction, restitution, density, sensor, filter;
// circles, edges and polygons) with the world's gravity and sleeping, and steps at the world's time
// step: Box2D 3 with 4 sub-steps (its recommended count), Rapier with its defaults. Joints are not in
// the file; nor is a contact's state, so every engine begins from fresh contacts.
"use strict";
const fs = require("fs");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
}

// The world file as plain values: {world: {gravity, sleep}, step: {seconds}, bodies: [{..., fixtures}]}.
function readWorld(text) {
  const lines = text.split("\n").filter((l) => l.length > 0);
  if (lines[0] !== "brimful-world 1") throw new Error("not a world description (brimful-world 1)");
  const world = {bodies: []};
  for (let n = 1; n < lines.length; ++n) {
    const w = lines[n].split(" ");
    const f = (i) => Number(w[i]);
    const fail = (why) => { throw new Error(`line ${n + 1}: ${why}`); };
    switch (w[0]) {
    case "world": world.gravity = {x: f(1), y: f(2)}; world.sleep = w[3] === "1"; break;
    case "step": world.seconds = f(1); break;
    case "body":
      world.bodies.push({type: w[1], x: f(2), y: f(3), angle: f(4), vx: f(5), vy: f(6), w: f(7), linearDamping: f(8),
                         angularDamping: f(9), gravityScale: f(10), bullet: w[11] === "1", fixedRotation: w[12] === "1",
                         awake: w[13] === "1", sleepAllowed: w[14] === "1", enabled: w[15] === "1", fixtures: []});
      break;
    case "fixture": {
      const body = world.bodies[world.bodies.length - 1] || fail("a fixture before any body");
      const fixture = {friction: f(1), restitution: f(2), density: f(4), sensor: w[5] === "1", category: f(6),
                       mask: f(7), group: f(8), shape: w[9]};
      if (fixture.shape === "circle") Object.assign(fixture, {radius: f(10), cx: f(11), cy: f(12)});
      else if (fixture.shape === "edge") Object.assign(fixture, {x1: f(13), y1: f(14), x2: f(15), y2: f(16)});
      else if (fixture.shape === "polygon") {
        const count = f(10);
        fixture.points = Array.from({length: count}, (_, i) => ({x: f(11 + 2 * i), y: f(12 + 2 * i)}));
      } else fail(`a shape this bench does not build: ${fixture.shape}`);
      body.fixtures.push(fixture);
      break;
    }
    case "end": return world;
    default: fail(`unknown line: ${w[0]}`);
    }
  }
  throw new Error("the world description has no end");
}

// The mean milliseconds of `frames` calls of step, after `warmup` of them. Throws when the dynamic
// bodies' places (read by `places`) have not moved: a world built wrong would be timed doing nothing.
function time(engine, step, places, frames, warmup) {
  const before = places();
  for (let i = 0; i < warmup; ++i) step();
  const begin = performance.now();
  for (let i = 0; i < frames; ++i) step();
  const ms = (performance.now() - begin) / frames;
  const after = places();
  const moved = after.filter((p, i) => Math.hypot(p.x - before[i].x, p.y - before[i].y) > 1e-3).length;
  if (moved < after.length / 10) throw new Error(`${engine}: ${moved} of ${after.length} bodies moved`);
  return ms;
}

async function box2d3(world) {
  const {default: Box2DFactory} = await import("box2d3-wasm");
  const b = await Box2DFactory();
  const def = b.b2DefaultWorldDef();
  def.gravity = new b.b2Vec2(world.gravity.x, world.gravity.y);
  def.enableSleep = world.sleep;
  const id = b.b2CreateWorld(def);
  const moving = [];
  const types = {static: b.b2BodyType.b2_staticBody, kinematic: b.b2BodyType.b2_kinematicBody,
                 dynamic: b.b2BodyType.b2_dynamicBody};
  for (const body of world.bodies) {
    if (!body.enabled) continue;
    const bd = b.b2DefaultBodyDef();
    bd.type = types[body.type];
    bd.position = new b.b2Vec2(body.x, body.y);
    bd.rotation = b.b2MakeRot(body.angle);
    bd.linearVelocity = new b.b2Vec2(body.vx, body.vy);
    bd.angularVelocity = body.w;
    bd.linearDamping = body.linearDamping;
    bd.angularDamping = body.angularDamping;
    bd.gravityScale = body.gravityScale;
    bd.isBullet = body.bullet;
    bd.isAwake = body.awake;
    bd.enableSleep = body.sleepAllowed;
    if (body.fixedRotation) {
      const locks = bd.motionLocks;
      locks.angularZ = true;
      bd.motionLocks = locks;
    }
    const bodyId = b.b2CreateBody(id, bd);
    if (body.type === "dynamic") moving.push(bodyId);
    for (const fx of body.fixtures) {
      const sd = b.b2DefaultShapeDef();
      const material = sd.material;
      material.friction = fx.friction;
      material.restitution = fx.restitution;
      sd.material = material;
      sd.density = fx.density;
      sd.isSensor = fx.sensor;
      const filter = sd.filter;
      filter.categoryBits = fx.category;
      filter.maskBits = fx.mask;
      filter.groupIndex = fx.group;
      sd.filter = filter;
      if (fx.shape === "circle") {
        const circle = new b.b2Circle();
        circle.center = new b.b2Vec2(fx.cx, fx.cy);
        circle.radius = fx.radius;
        b.b2CreateCircleShape(bodyId, sd, circle);
      } else if (fx.shape === "edge") {
        const segment = new b.b2Segment();
        segment.point1 = new b.b2Vec2(fx.x1, fx.y1);
        segment.point2 = new b.b2Vec2(fx.x2, fx.y2);
        b.b2CreateSegmentShape(bodyId, sd, segment);
      } else {
        const hull = b.b2ComputeHull(fx.points.map((p) => new b.b2Vec2(p.x, p.y)));
        b.b2CreatePolygonShape(bodyId, sd, b.b2MakePolygon(hull, 0));
      }
    }
  }
  const places = () => moving.map((m) => { const p = b.b2Body_GetPosition(m); return {x: p.x, y: p.y}; });
  return time("box2d3", () => b.b2World_Step(id, world.seconds, 4), places, frames, warmup);
}

async function rapier(world) {
  const {default: RAPIER} = await import("@dimforge/rapier2d-compat");
  await RAPIER.init();
  const r = new RAPIER.World(world.gravity);
  r.timestep = world.seconds;
  const moving = [];
  const descs = {static: () => RAPIER.RigidBodyDesc.fixed(), kinematic: () => RAPIER.RigidBodyDesc.kinematicVelocityBased(),
                 dynamic: () => RAPIER.RigidBodyDesc.dynamic()};
  for (const body of world.bodies) {
    if (!body.enabled) continue;
    const desc = descs[body.type]().setTranslation(body.x, body.y).setRotation(body.angle)
      .setLinvel(body.vx, body.vy).setAngvel(body.w).setLinearDamping(body.linearDamping)
      .setAngularDamping(body.angularDamping).setGravityScale(body.gravityScale).setCcdEnabled(body.bullet)
      .setCanSleep(world.sleep && body.sleepAllowed).setSleeping(!body.awake);
    if (body.fixedRotation) desc.lockRotations();
    const handle = r.createRigidBody(desc);
    if (body.type === "dynamic") moving.push(handle);
    for (const fx of body.fixtures) {
      let collider;
      if (fx.shape === "circle") collider = RAPIER.ColliderDesc.ball(fx.radius).setTranslation(fx.cx, fx.cy);
      else if (fx.shape === "edge") collider = RAPIER.ColliderDesc.segment({x: fx.x1, y: fx.y1}, {x: fx.x2, y: fx.y2});
      else collider = RAPIER.ColliderDesc.convexHull(new Float32Array(fx.points.flatMap((p) => [p.x, p.y])));
      // Box2D's filter in Rapier's terms: 16 bits of membership over 16 bits of what it meets.
      collider.setFriction(fx.friction).setRestitution(fx.restitution).setDensity(fx.density).setSensor(fx.sensor)
        .setCollisionGroups(((fx.category & 0xffff) << 16 | (fx.mask & 0xffff)) >>> 0);
      r.createCollider(collider, handle);
    }
  }
  const places = () => moving.map((m) => { const p = m.translation(); return {x: p.x, y: p.y}; });
  return time("rapier", () => r.step(), places, frames, warmup);
}

const file = option("--world");
const frames = Number(option("--frames", 120)), warmup = Number(option("--warmup", 10));
if (!file || !(frames >= 1) || !(warmup >= 0)) {
  console.error("usage: node physics-bench.js --world FILE [--frames F] [--warmup W]");
  process.exit(2);
}
(async () => {
  const world = readWorld(fs.readFileSync(file, "utf8"));
  const dynamic = world.bodies.filter((b) => b.type === "dynamic").length;
  const box2d3Ms = await box2d3(world);
  const rapierMs = await rapier(world);
  console.log(`engines bodies=${world.bodies.length} dynamic=${dynamic} box2d3_us=${(box2d3Ms * 1000).toFixed(1)} ` +
              `rapier_us=${(rapierMs * 1000).toFixed(1)}`);
})().catch((e) => {
  console.error(`physics-bench: ${e.message}`);
  process.exit(1);
});
