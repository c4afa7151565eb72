#!/usr/bin/python3
"""A portal that misbehaves, for the window tests of the file chooser: it
owns org.freedesktop.portal.Desktop on the session bus and answers
FileChooser.OpenFile and SaveFile as MODE says:

    fake_portal.py silent     takes the call and never answers it
    fake_portal.py error      answers with org.freedesktop.portal.Error.Failed
    fake_portal.py nothing    has no FileChooser at all (UnknownMethod)

Every call is noted on stdout, one line each: "OpenFile PARENT TITLE", and
"Close PATH" for a request closed by its caller.
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

MODE = sys.argv[1]
PATH = "/org/freedesktop/portal/desktop"
CHOOSER = "org.freedesktop.portal.FileChooser"


class Request(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Request", in_signature="", out_signature="")
    def Close(self):
        print("Close", self.__dbus_object_path__, flush=True)


class Portal(dbus.service.Object):
    def _call(self, what, parent, title, options, sender, reply, error):
        print(what, parent, title, flush=True)
        if MODE == "error":
            error(dbus.exceptions.DBusException("the fake portal fails", name="org.freedesktop.portal.Error.Failed"))
            return
        # silent: the request exists (and can be closed), the call is never answered.
        token = str(options.get("handle_token", "t"))
        Request(self.connection, PATH + "/request/" + sender[1:].replace(".", "_") + "/" + token)
        Portal.unanswered.append((reply, error))

    unanswered = []

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def OpenFile(self, parent, title, options, sender=None, reply=None, error=None):
        self._call("OpenFile", parent, title, options, sender, reply, error)

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def SaveFile(self, parent, title, options, sender=None, reply=None, error=None):
        self._call("SaveFile", parent, title, options, sender, reply, error)


class Nothing(dbus.service.Object):
    pass


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
(Nothing if MODE == "nothing" else Portal)(bus, PATH)
print("ready", flush=True)
GLib.MainLoop().run()
