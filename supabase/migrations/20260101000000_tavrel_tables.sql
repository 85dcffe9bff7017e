-- The twelve tables the app mirrors, with row-level security and the change feed.
-- Runs unchanged on a hosted Supabase project and on tavrel-server's own PostgreSQL.
-- Rows are stored as the app sends them: no trigger rewrites a value, defaults apply only to
-- columns a client leaves out.

create table public.tasks (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    project_id uuid,
    goal_id uuid,
    title text not null,
    note text,
    draft text,
    important boolean not null default false,
    urgent boolean not null default false,
    priority_level integer,
    due_date date,
    status text not null,
    done_at timestamptz,
    day_date date,
    day_position double precision,
    backlog_position double precision,
    estimated_minutes integer,
    actual_minutes double precision,
    recurrence text,
    recurrence_interval double precision,
    recurrence_parent uuid,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

create table public.goals (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    name text not null,
    description text,
    time_horizon text,
    status text default 'active',
    compass_element_id uuid,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

create table public.projects (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    name text not null,
    color text,
    archived boolean not null default false,
    goal_id uuid,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

-- One row per user: the user id is the key and the upsert target.
create table public.settings (
    user_id uuid primary key references auth.users (id) on delete cascade,
    daily_limit integer not null,
    planning_mode text,
    daily_budget_minutes double precision,
    backlog_sort text,
    gamification_enabled boolean,
    paused_until timestamptz,
    carry_over_mode text not null,
    locale text,
    theme_seed double precision,
    available_weekly text,
    available_override_day timestamptz,
    available_override_minutes double precision,
    buffer_minutes double precision,
    appearance text,
    compass_review_interval text,
    compass_review_days double precision,
    compass_last_review timestamptz,
    compass_setup_at timestamptz,
    compass_offered_at timestamptz,
    ai_withheld_context text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);

-- Subtasks have no user column: they belong to whoever owns their task, and go with it.
create table public.subtasks (
    id uuid primary key,
    task_id uuid not null references public.tasks (id) on delete cascade,
    title text not null,
    done boolean not null default false,
    position double precision,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

create table public.task_events (
    id uuid primary key,
    task_id uuid,
    user_id uuid not null references auth.users (id) on delete cascade,
    type text not null,
    body text not null,
    day_date timestamptz,
    created_at timestamptz not null default now()
);

create table public.compass_elements (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    type text not null,
    label text not null,
    description text,
    orientation text,
    parent_id uuid,
    position_x double precision,
    position_y double precision,
    importance text,
    status text,
    archived_at timestamptz,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

create table public.compass_relations (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    from_id uuid not null,
    to_id uuid not null,
    type text not null,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    deleted_at timestamptz
);

create table public.compass_events (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    session_id uuid,
    element_id uuid,
    type text not null,
    body text not null,
    created_at timestamptz not null default now()
);

create table public.compass_snapshots (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    session_id uuid,
    payload text not null,
    taken_at timestamptz not null default now(),
    created_at timestamptz not null default now()
);

create table public.ai_sessions (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    task_id uuid not null,
    skill_id text not null,
    skill_version double precision,
    assistance_mode text not null,
    started_at timestamptz not null default now(),
    finished_at timestamptz,
    estimated_duration_before double precision,
    actual_duration double precision,
    result_status text,
    feedback text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);

create table public.ai_events (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    session_id uuid,
    task_id uuid,
    type text not null,
    body text,
    created_at timestamptz not null default now()
);

create index tasks_user_id_idx on public.tasks (user_id);
create index goals_user_id_idx on public.goals (user_id);
create index projects_user_id_idx on public.projects (user_id);
create index subtasks_task_id_idx on public.subtasks (task_id);
create index task_events_user_id_idx on public.task_events (user_id);
create index compass_elements_user_id_idx on public.compass_elements (user_id);
create index compass_relations_user_id_idx on public.compass_relations (user_id);
create index compass_events_user_id_idx on public.compass_events (user_id);
create index compass_snapshots_user_id_idx on public.compass_snapshots (user_id);
create index ai_sessions_user_id_idx on public.ai_sessions (user_id);
create index ai_events_user_id_idx on public.ai_events (user_id);

-- Every table: readable and writable by its owner only. auth.uid() is wrapped in a sub-select so
-- it is evaluated once per statement, not once per row.
do $$
declare
    t text;
begin
    foreach t in array array['tasks', 'goals', 'projects', 'settings', 'task_events', 'compass_elements',
                             'compass_relations', 'compass_events', 'compass_snapshots', 'ai_sessions',
                             'ai_events']
    loop
        execute format('alter table public.%I enable row level security', t);
        execute format('grant select, insert, update, delete on table public.%I to authenticated, service_role', t);
        execute format('create policy "own rows: select" on public.%I for select to authenticated '
                       'using ((select auth.uid()) = user_id)', t);
        execute format('create policy "own rows: insert" on public.%I for insert to authenticated '
                       'with check ((select auth.uid()) = user_id)', t);
        execute format('create policy "own rows: update" on public.%I for update to authenticated '
                       'using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id)', t);
        execute format('create policy "own rows: delete" on public.%I for delete to authenticated '
                       'using ((select auth.uid()) = user_id)', t);
    end loop;
end
$$;

alter table public.subtasks enable row level security;
grant select, insert, update, delete on table public.subtasks to authenticated, service_role;
create policy "own task's subtasks: select" on public.subtasks for select to authenticated
    using (task_id in (select id from public.tasks where user_id = (select auth.uid())));
create policy "own task's subtasks: insert" on public.subtasks for insert to authenticated
    with check (task_id in (select id from public.tasks where user_id = (select auth.uid())));
create policy "own task's subtasks: update" on public.subtasks for update to authenticated
    using (task_id in (select id from public.tasks where user_id = (select auth.uid())))
    with check (task_id in (select id from public.tasks where user_id = (select auth.uid())));
create policy "own task's subtasks: delete" on public.subtasks for delete to authenticated
    using (task_id in (select id from public.tasks where user_id = (select auth.uid())));

-- The change feed. A hosted project already has the publication; a plain PostgreSQL does not.
do $$
begin
    if not exists (select 1 from pg_publication where pubname = 'supabase_realtime') then
        create publication supabase_realtime;
    end if;
end
$$;

alter table public.tasks replica identity full;
alter table public.goals replica identity full;
alter table public.projects replica identity full;
alter table public.settings replica identity full;
alter table public.subtasks replica identity full;
alter table public.task_events replica identity full;
alter table public.compass_elements replica identity full;
alter table public.compass_relations replica identity full;
alter table public.compass_events replica identity full;
alter table public.compass_snapshots replica identity full;
alter table public.ai_sessions replica identity full;
alter table public.ai_events replica identity full;

alter publication supabase_realtime add table
    public.tasks, public.goals, public.projects, public.settings, public.subtasks, public.task_events,
    public.compass_elements, public.compass_relations, public.compass_events, public.compass_snapshots,
    public.ai_sessions, public.ai_events;
