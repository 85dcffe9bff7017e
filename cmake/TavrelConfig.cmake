# Build configuration values of the app. Each can be set at configure time (-DTAVREL_…=…);
# the backend ones can also be overridden at run time (TAVREL_BACKEND_URL / TAVREL_BACKEND_KEY).
set(TAVREL_BACKEND_URL "" CACHE STRING "Backend project URL; empty runs the app in local mode")
set(TAVREL_BACKEND_KEY "" CACHE STRING "Publishable API key of the backend (46 characters)")
set(TAVREL_WEB_HOST "https://tavrel.app" CACHE STRING "The maker's web host (legal pages, update manifest)")
set(TAVREL_SUPPORT_ADDRESS "support@tavrel.app" CACHE STRING "Support e-mail address")
set(TAVREL_UPDATE_URL "" CACHE STRING "Update manifest URL; empty means <web host>/desktop_version.json")
