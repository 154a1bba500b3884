"""Particle files in the particle-designer gravity-mode format (emitterType 0)."""
from xml.sax.saxutils import escape

BASE = {
    "configName": "", "emitterType": 0, "maxParticles": 60, "duration": -1.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.3,
    "angle": 90.0, "angleVariance": 30.0, "speed": 120.0, "speedVariance": 30.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 24.0, "startParticleSizeVariance": 8.0,
    "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0,
    "rotationEndVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 1,
    "textureFileName": "ui/particle/star.png",
}


def color(prefix, rgb, alpha=1.0):
    return {prefix + "Red": rgb[0], prefix + "Green": rgb[1], prefix + "Blue": rgb[2],
            prefix + "Alpha": alpha}


def sparkle(rgb, count=40, duration=0.6, spread=360.0, speed=160.0):
    d = dict(maxParticles=count, duration=duration, angleVariance=spread / 2, speed=speed,
             particleLifespan=0.8)
    d.update(color("startColor", rgb))
    d.update(color("finishColor", rgb, 0.0))
    d.update(startColorVarianceRed=0.2, startColorVarianceGreen=0.2)
    return d


def confetti(seed):
    d = dict(maxParticles=140, duration=1.2, angle=270.0, angleVariance=25.0, speed=90.0,
             speedVariance=40.0, gravityy=-160.0, particleLifespan=2.8,
             sourcePositionVariancex=340.0, sourcePositiony=520.0, startParticleSize=20.0,
             finishParticleSize=16.0, rotationStartVariance=180.0, rotationEnd=360.0 * seed,
             rotationEndVariance=180.0, startColorVarianceRed=0.8, startColorVarianceGreen=0.8,
             startColorVarianceBlue=0.8, finishColorAlpha=0.6, blendFuncDestination=771,
             textureFileName="ui/particle/confetti.png")
    return d


def sprinkles(k):
    rgb = [(1, 0.3, 0.45), (0.25, 0.13, 0.07), (1, 0.25, 0.45), (1, 0.85, 0.25), (0.97, 0.97, 1),
           (0.5, 0.8, 1)][k - 1]
    d = dict(maxParticles=50, angle=270.0, angleVariance=12.0, speed=160.0, gravityy=-300.0,
             particleLifespan=0.7, startParticleSize=14.0, finishParticleSize=12.0,
             rotationStartVariance=180.0, blendFuncDestination=771,
             textureFileName="ui/particle/rod.png" if k in (1, 3) else "ui/particle/dot.png")
    d.update(color("startColor", rgb))
    d.update(color("finishColor", rgb, 0.9))
    if k in (1, 6):
        d.update(startColorVarianceRed=0.6, startColorVarianceGreen=0.6, startColorVarianceBlue=0.6)
    return d


def steam():
    d = dict(maxParticles=40, duration=0.8, speed=70.0, angleVariance=50.0, gravityy=40.0,
             particleLifespan=1.2, startParticleSize=40.0, finishParticleSize=90.0,
             sourcePositionVariancex=60.0, startColorAlpha=0.7, blendFuncDestination=771,
             textureFileName="ui/particle/dot.png")
    return d


def crumbs():
    d = dict(maxParticles=24, duration=0.2, speed=180.0, angleVariance=180.0, gravityy=-500.0,
             particleLifespan=0.6, startParticleSize=14.0, finishParticleSize=10.0,
             blendFuncDestination=771, textureFileName="ui/particle/dot.png")
    d.update(color("startColor", (0.85, 0.55, 0.25)))
    d.update(color("finishColor", (0.75, 0.45, 0.2), 0.8))
    return d


def flames():
    d = dict(maxParticles=80, speed=90.0, angleVariance=12.0, particleLifespan=0.6,
             sourcePositionVariancex=130.0, startParticleSize=40.0, finishParticleSize=10.0,
             textureFileName="ui/particle/dot.png")
    d.update(color("startColor", (1, 0.6, 0.1)))
    d.update(color("finishColor", (1, 0.2, 0.0), 0.0))
    return d


def bubbles():
    d = dict(maxParticles=30, speed=40.0, angleVariance=180.0, particleLifespan=0.9,
             sourcePositionVariancex=70.0, sourcePositionVariancey=70.0, startParticleSize=18.0,
             finishParticleSize=26.0, startColorAlpha=0.8, blendFuncDestination=771,
             textureFileName="ui/particle/dot.png")
    d.update(color("startColor", (1, 0.95, 0.7), 0.8))
    return d


def edge_sparkle():
    d = sparkle((1, 0.95, 0.5), count=30, duration=-1.0, speed=40.0)
    d.update(particleLifespan=0.6, startParticleSize=18.0)
    return d


def definition(name):
    if name == "xiaoxing.plist":
        return sparkle((1, 0.95, 0.4))
    if name.startswith("sanhua"):
        return confetti(int(name[6]))
    if name.startswith("xuanguan"):
        n = int(name[8])
        d = sparkle([(1, 0.9, 0.3), (0.5, 0.9, 1), (1, 0.5, 0.7), (0.6, 1, 0.5)][n - 1],
                    count=30, duration=-1.0, speed=60.0)
        d.update(sourcePositionVariancex=100.0, sourcePositionVariancey=90.0, angleVariance=180.0)
        return d
    if name == "qi.plist":
        return steam()
    if name == "canzha.plist":
        return crumbs()
    if name.startswith("cailiao2_"):
        return sprinkles(int(name[9]))
    if name == "jiesuochengjiu.plist":
        return sparkle((1, 0.85, 0.2), count=80, duration=1.5, speed=220.0)
    if name == "moregames/anniu_gen.plist":
        return edge_sparkle()
    if name == "huoyan.plist":
        return flames()
    if name == "qipao.plist":
        return bubbles()
    raise KeyError(name)


def build(name):
    d = dict(BASE)
    d.update(definition(name))
    d["configName"] = name.rsplit("/", 1)[-1][:-6]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(d):
        value = d[key]
        lines.append("\t<key>%s</key>" % key)
        if isinstance(value, str):
            lines.append("\t<string>%s</string>" % escape(value))
        elif isinstance(value, int):
            lines.append("\t<integer>%d</integer>" % value)
        else:
            lines.append("\t<real>%s</real>" % repr(round(float(value), 4)))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines), d["textureFileName"]
