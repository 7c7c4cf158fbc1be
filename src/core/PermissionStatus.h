#pragma once

// State of the disk-access permission, as found by the permission probe.
enum class PermissionStatus { granted, denied, unknown };
